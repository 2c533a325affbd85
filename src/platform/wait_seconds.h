#pragma once

#include "platform/clock.h"

#include <functional>

namespace tablornis {

// Yields to the event loop until the given time has passed on the clock,
// across midnight too.
void WaitSeconds(double seconds, const Clock &clock, const std::function<void()> &yield);
void WaitSeconds(double seconds);

} // namespace tablornis
