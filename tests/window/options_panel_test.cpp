/*
 * Tests the save options panel: the browse button's folder picker and what it stores, the two
 * output mode options that store both their keys and enable or disable the folder frame, and the
 * folder field that stores its text after every key. Values are seeded with store() before start()
 * and checked with stored() afterwards, while the scripted prompts supply the folder the picker
 * returns and record each picker shown.
 */
#include "form1_fixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// A picker answer with the folder field text and the LastFolderDot value expected after it.
struct Browse {
    const char *chosen;        // what the folder picker returns
    const char *text1;         // the folder field afterwards
    const char *lastFolderDot; // stored afterwards
};

class BrowseTest : public Form1Test, public ::testing::WithParamInterface<Browse> {};

TEST_P(BrowseTest, StoresTheChosenFolderAndShowsItWithOneClosingSeparator)
{
    const Browse browse = GetParam();
    store(QStringLiteral("LastFolderDot"), QStringLiteral("/earlier"));
    store(QStringLiteral("Text1"), QStringLiteral("/earlier/"));
    Form1 &form = start();
    prompts.answerFolder(QString::fromLatin1(browse.chosen));

    form.PushButton3->click();

    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, ShownPrompt::Kind::PickFolder);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Please select folder:"));
    // The picker opens at the stored LastFolderDot, without the closing slash the field shows.
    EXPECT_EQ(prompts.shown[0].preset, QStringLiteral("/earlier"));
    EXPECT_EQ(form.Text1->text(), QString::fromLatin1(browse.text1));
    EXPECT_EQ(stored(QStringLiteral("Text1")), QString::fromLatin1(browse.text1));
    EXPECT_EQ(stored(QStringLiteral("LastFolderDot")), QString::fromLatin1(browse.lastFolderDot));
}

// /data/reports is shown as /data/reports/ and stored as /data/reports; the root / gets no second
// slash; an empty answer, a cancel, leaves both earlier values.
INSTANTIATE_TEST_SUITE_P(Choices, BrowseTest,
                         ::testing::Values(Browse{"/data/reports", "/data/reports/", "/data/reports"},
                                           Browse{"/", "/", "/"},
                                           Browse{"", "/earlier/", "/earlier"})); // cancelled

TEST_F(Form1Test, TheNextBrowseStartsInTheFolderChosenLastTimeAlsoAfterARestart)
{
    // One scripted answer serves the first picker; the second start() builds a new window that
    // must read the folder back from the settings.
    prompts.answerFolder(QStringLiteral("/data"));
    start().PushButton3->click();

    start().PushButton3->click();

    ASSERT_EQ(prompts.shown.size(), 2u);
    // With nothing stored, the first picker gets an empty preset.
    EXPECT_EQ(prompts.shown[0].preset, QString());
    EXPECT_EQ(prompts.shown[1].preset, QStringLiteral("/data"));
}

TEST_F(Form1Test, OutputModeOptionsStoreBothKeysAndSwitchTheFolderFrame)
{
    Form1 &form = start();

    form.Option5->click();
    // A click stores both keys, as the words False and True.
    EXPECT_EQ(stored(QStringLiteral("Option4")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("Option5")), QStringLiteral("True"));
    EXPECT_FALSE(form.Frame4->isEnabled());
    EXPECT_FALSE(form.Text1->isEnabled());
    // The browse button is disabled along with the field.
    EXPECT_FALSE(form.PushButton3->isEnabled());

    form.Option4->click();
    EXPECT_EQ(stored(QStringLiteral("Option4")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("Option5")), QStringLiteral("False"));
    EXPECT_TRUE(form.Frame4->isEnabled());
    EXPECT_TRUE(form.PushButton3->isEnabled());

    // From a store where neither was selected, a click selects one and stores both.
    store(QStringLiteral("Option4"), QStringLiteral("False"));
    store(QStringLiteral("Option5"), QStringLiteral("False"));
    start().Option4->click();
    EXPECT_TRUE(window->Option4->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Option5")), QStringLiteral("False"));
    EXPECT_TRUE(window->Frame4->isEnabled());
    // No error box is shown for any of these readings.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Form1Test, TypingInTheFolderFieldStoresTheWholeTextAfterEachKey)
{
    Form1 &form = start();
    form.Text1->clear();
    // keyClicks sends one key per character, and after the last the stored text is the whole
    // field, spaces included.
    QTest::keyClicks(form.Text1, QStringLiteral("/a b"));
    EXPECT_EQ(stored(QStringLiteral("Text1")), QStringLiteral("/a b"));
    QTest::keyClick(form.Text1, Qt::Key_Backspace);
    // Backspace stores the shortened text, with its trailing space kept.
    EXPECT_EQ(stored(QStringLiteral("Text1")), QStringLiteral("/a "));
}

} // namespace
