#pragma once

namespace tablornis {

// Local time of day in seconds, the clock behind the timed pause.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() const = 0;
};

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() const override;
};

} // namespace tablornis
