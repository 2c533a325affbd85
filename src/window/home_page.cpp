/*
 * Supplies a random source seeded from the clock, and opens the home page on about one start in a
 * hundred.
 */
#include "home_page.h"

#include "platform/prompts.h"

#include <QUrl>

#include <bit>
#include <cstdint>

namespace tablornis {

// The seconds since midnight are converted to a float, and that float's 32 bits become the seed.
ClockSeededRandom::ClockSeededRandom(const Clock &clock)
    : m_engine(std::bit_cast<std::uint32_t>(static_cast<float>(clock.secondsSinceMidnight())))
{
}

double ClockSeededRandom::next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

void MaybeOpenHomePage(RandomSource &random, Prompts &prompts, const QString &homePage)
{
    // A draw r in [0, 1) gives 1 to 100; for example, 0.0612 gives 6 + 1 = 7, which opens the
    // page.
    const int draw = static_cast<int>(random.next() * 100) + 1;
    if (draw == 7 && !homePage.isEmpty())
        prompts.openUrl(QUrl(homePage));
}

} // namespace tablornis
