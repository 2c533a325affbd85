#pragma once

#include "platform/clock.h"

#include <QString>

#include <random>

namespace tablornis {

class Prompts;

// Draws pseudo-random reals r with 0 <= r < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// Seeded once with the time of day.
class ClockSeededRandom : public RandomSource {
public:
    explicit ClockSeededRandom(const Clock &clock);
    double next() override;

private:
    std::mt19937 m_engine;
};

// On one start in a hundred (a draw of 7 in 1..100) opens the home page in
// the browser. An empty address never opens anything.
void MaybeOpenHomePage(RandomSource &random, Prompts &prompts, const QString &homePage);

} // namespace tablornis
