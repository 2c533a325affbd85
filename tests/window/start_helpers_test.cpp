/*
 * Tests three small start-up helpers on their own: the shortening of the program name into a
 * window title, the chance of opening the home page, driven by a fixed random draw, and the
 * progress bar's own caption and fractional value.
 */
#include "platform/app_title.h"
#include "window/home_page.h"
#include "window/progress_bar.h"
#include "support/scripted_prompts.h"

#include "build_config.h"

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

TEST(AppTitle, CutsAtTheLastBlankAtLeastOnceUntilAtMostFortyCharacters)
{
    // Titles are cut at the last blank at least once, then again while longer than forty. "Exactly
    // forty characters long title here" is exactly 40 characters and still loses "here". The long
    // word is 41 characters with no blank left, so it stays.
    const std::pair<const char *, const char *> cases[] = {
        {"Tablornis", "Tablornis"}, // no blank: the name itself
        {"Tablornis Converter 2021", "Tablornis Converter"},
        {"Tablornis Spreadsheet To Text Document Converter Pro 2021", "Tablornis Spreadsheet To Text Document"},
        {"Exactly forty characters long title here", "Exactly forty characters long title"},
        {"Averyveryveryveryveryveryveryverylongword tail", "Averyveryveryveryveryveryveryverylongword"},
    };
    for (const auto &[name, title] : cases)
        EXPECT_EQ(appTitleFor(QString::fromLatin1(name)), QString::fromLatin1(title)) << name;
}

class Draw : public RandomSource {
public:
    // Returns the same value on every call, so one draw decides the outcome.
    explicit Draw(double value) : m_value(value) {}
    double next() override { return m_value; }

private:
    double m_value;
};

TEST(HomePage, OpensOnlyOnADrawOfSevenAndOnlyWithAnAddress)
{
    const QString page = QStringLiteral("https://tablornis.example.org/");
    // Only draws from 0.06 up to below 0.07 open the page; 0.059 and 0.07 lie just outside that
    // range.
    const std::pair<double, bool> draws[] = {{0.06, true}, {0.0699, true}, {0.07, false}, {0.059, false}, {0.0, false}, {0.9999, false}};
    for (const auto &[r, opens] : draws) {
        ScriptedPrompts prompts;
        Draw draw(r);
        MaybeOpenHomePage(draw, prompts, page);
        EXPECT_EQ(prompts.openedUrls, opens ? std::vector<QUrl>{QUrl(page)} : std::vector<QUrl>{}) << r;
    }
    ScriptedPrompts prompts;
    Draw seven(0.06);
    // Even the draw that opens the page does nothing when the address is empty.
    MaybeOpenHomePage(seven, prompts, QString());
    EXPECT_TRUE(prompts.openedUrls.empty());
}

TEST(ProgressBar, ShowsItsOwnTextAndARealShare)
{
    ProgressBar bar;
    EXPECT_EQ(bar.text(), QStringLiteral("Progress Bar"));
    // A third is not a whole number, so the bar must keep the fraction rather than round it.
    bar.setValue(100.0 / 3);
    bar.setText(QStringLiteral("Processing: budget.ods"));
    EXPECT_DOUBLE_EQ(bar.value(), 100.0 / 3);
    EXPECT_EQ(bar.text(), QStringLiteral("Processing: budget.ods"));
    // The underlying bar's integer value over its maximum stays within 1e-4 of a third, so its
    // scale is much finer than whole percents.
    EXPECT_NEAR(double(bar.QProgressBar::value()) / bar.maximum(), 1.0 / 3, 1e-4);
}

} // namespace
