/*
 * Covers what the load handler does at each start: default and restored values, stored booleans in
 * several spellings, error boxes for unreadable values and a broken cursor file, pointer images,
 * the fixed window size, fonts and closing. Each test seeds the settings file with store() before
 * start(), then inspects the widgets, the stored values and the prompts the scripted dialogs
 * recorded. Error boxes are compared as whole texts built by errorBoxText from the handler's name,
 * the error description and a location number.
 */
#include "form1_fixture.h"
#include "support/cursor_files.h"

#include "platform/app_title.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The location the load handler names in its error boxes.
const QString formLoad = QStringLiteral("Quenlora2021/08/31.Form1.Form_Load");

QString desktopFolder()
{
    // The default folder field text: the desktop path with one closing slash.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/");
}

TEST_F(Form1Test, FirstStartWithAnEmptyStore)
{
    Form1 &form = start();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tablornis"));
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(AppTitle(), QStringLiteral("Tablornis"));
    EXPECT_EQ(form.ListView1->model()->columnCount(), 1);
    EXPECT_EQ(form.ListView1->model()->headerData(0, Qt::Horizontal), QStringLiteral("Calc File(s)"));
    // Given 7000 twips, the one column takes all the list's width, which is more.
    EXPECT_EQ(form.ListView1->columnWidth(0), form.ListView1->viewport()->width());
    EXPECT_GT(form.ListView1->columnWidth(0), 467);
    EXPECT_EQ(form.Text1->text(), desktopFolder());
    EXPECT_EQ(stored(QStringLiteral("Text1")), desktopFolder());
    EXPECT_TRUE(form.Option4->isChecked());
    EXPECT_FALSE(form.Option5->isChecked());
    EXPECT_TRUE(form.Option1->isChecked());
    EXPECT_TRUE(form.Frame4->isEnabled());
    EXPECT_EQ(form.ProgressBar1->text(), QStringLiteral("Progress Bar"));
    EXPECT_EQ(form.ProgressBar1->value(), 0.0);
    // On failure the recorded prompt texts are printed, separated by dashes.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.messages().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(prompts.openedUrls.empty());
    EXPECT_EQ(programEnd.ends, 0);
    EXPECT_FALSE(form.isVisible()); // shown only after the load handler
}

// One stored pair of Option4 and Option5 strings and the selection each reading must give.
struct StoredOutputMode {
    const char *option4;
    const char *option5;
    bool option4Selected;
    bool option5Selected;
};

class StoredOutputModeTest : public Form1Test, public ::testing::WithParamInterface<StoredOutputMode> {};

TEST_P(StoredOutputModeTest, RestoresTheOptionsAndTheFolderFrame)
{
    const StoredOutputMode mode = GetParam();
    store(QStringLiteral("Option4"), QString::fromLatin1(mode.option4));
    store(QStringLiteral("Option5"), QString::fromLatin1(mode.option5));

    Form1 &form = start();

    EXPECT_EQ(form.Option4->isChecked(), mode.option4Selected);
    EXPECT_EQ(form.Option5->isChecked(), mode.option5Selected);
    // The folder frame and field follow Option4: enabled exactly when it is selected.
    EXPECT_EQ(form.Frame4->isEnabled(), mode.option4Selected);
    EXPECT_EQ(form.Text1->isEnabled(), mode.option4Selected);
    EXPECT_TRUE(prompts.shown.empty());
}

// True and False are read in any case and 1, -1 and 0 as numbers, so Option4 -1 with Option5 0
// selects Option4; when both read False neither option is selected and the frame is disabled.
INSTANTIATE_TEST_SUITE_P(Readings, StoredOutputModeTest,
                         ::testing::Values(StoredOutputMode{"False", "True", false, true},
                                           StoredOutputMode{"1", "0", true, false},
                                           StoredOutputMode{"TRUE", "false", true, false},
                                           StoredOutputMode{"-1", "0", true, false},
                                           StoredOutputMode{"False", "False", false, false}));

TEST_F(Form1Test, AnUnreadableBooleanIsReportedAtItsLineAndTheOptionKeepsItsDesignState)
{
    // An unreadable Option4 gives one Type mismatch box, and loading continues with Option5.
    store(QStringLiteral("Option4"), QStringLiteral("maybe"));
    store(QStringLiteral("Option5"), QStringLiteral("True"));

    Form1 &form = start();

    ASSERT_EQ(prompts.messages(), QStringList{errorBoxText(formLoad, QStringLiteral("Type mismatch"), 138)});
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Application Error"));
    // Line 140 still ran: Option5 takes the selection, which leaves Option4 cleared.
    EXPECT_TRUE(form.Option5->isChecked());
    EXPECT_FALSE(form.Option4->isChecked());
    EXPECT_FALSE(form.Frame4->isEnabled());
}

TEST_F(Form1Test, AnUnreadableBooleanAloneLeavesTheDesignSelection)
{
    // Only Option5 is seeded; its unreadable value is reported and both options keep the design
    // selection, with Option4 on.
    store(QStringLiteral("Option5"), QStringLiteral("yes"));

    Form1 &form = start();

    ASSERT_EQ(prompts.messages(), QStringList{errorBoxText(formLoad, QStringLiteral("Type mismatch"), 140)});
    EXPECT_TRUE(form.Option4->isChecked());
    EXPECT_FALSE(form.Option5->isChecked());
    EXPECT_TRUE(form.Frame4->isEnabled());
}

TEST_F(Form1Test, AStoredFolderTextIsRestoredAsItStandsEvenWhenEmpty)
{
    // Runs twice in one test: the second start() replaces the first window, and an empty text must
    // come back empty rather than falling back to the desktop folder.
    for (const QString &text : {QStringLiteral("/data/out"), QString()}) {
        store(QStringLiteral("Text1"), text);
        EXPECT_EQ(start().Text1->text(), text);
        // The stored value stays equal to the restored text.
        EXPECT_EQ(stored(QStringLiteral("Text1")), text);
    }
}

TEST_F(Form1Test, FormattingOptionsStartAtKeepCellFormatEveryTime)
{
    // Option3 is selected in one window, then start() builds a new one whose formatting option
    // must be Option1 again, so this choice is not restored.
    start().Option3->click();
    ASSERT_TRUE(window->Option3->isChecked());

    EXPECT_TRUE(start().Option1->isChecked());
    EXPECT_FALSE(window->Option3->isChecked());
}

TEST_F(Form1Test, HandPointerComesFromTheCursorFileWhenItIsThere)
{
    // Without a cursor file, Hand is recorded as the pointer but shown as the ordinary arrow,
    // while Busy shows the wait cursor.
    Form1 &plain = start();
    plain.setPointer(Pointer::Hand);
    EXPECT_EQ(plain.pointer(), Pointer::Hand);
    EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
    plain.setPointer(Pointer::Busy);
    EXPECT_TRUE(plain.isBusy());
    EXPECT_EQ(plain.cursor().shape(), Qt::WaitCursor);

    // A cursor file with hot spot 5,1 in the program folder is read at the next start, so Hand
    // becomes a bitmap cursor with that hot spot.
    writeCursorFile(QDir(programFolder.path()).filePath(QStringLiteral("HAND-M.CUR")), 5, 1);
    Form1 &withCursor = start();
    withCursor.setPointer(Pointer::Hand);
    EXPECT_EQ(withCursor.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(withCursor.cursor().hotSpot(), QPoint(5, 1));
    withCursor.setPointer(Pointer::Default);
    EXPECT_EQ(withCursor.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Form1Test, ABrokenCursorFileIsReportedAtLine104AndStartUpGoesOn)
{
    // Plain text in place of the cursor file must give one Invalid picture box while the rest of
    // loading still sets the title and the folder.
    QFile broken(QDir(programFolder.path()).filePath(QStringLiteral("HAND-M.CUR")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a cursor");
    broken.close();

    Form1 &form = start();

    ASSERT_EQ(prompts.messages(), QStringList{errorBoxText(formLoad, QStringLiteral("Invalid picture"), 104)});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tablornis"));
    EXPECT_EQ(form.Text1->text(), desktopFolder());
    form.setPointer(Pointer::Hand);
    // Hand then falls back to the arrow, as when no file is there.
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Form1Test, TheWindowHasAFixedSizeNoMaximizeBoxAndIsCentredWhenShown)
{
    Form1 &form = start();
    form.showCentred();

    EXPECT_EQ(form.size(), QSize(536, 544)); // 8040 by 8160 twips
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    // showCentred puts the window's centre on the centre of the screen's available area.
    EXPECT_EQ(form.geometry().center(), form.screen()->availableGeometry().center());
    EXPECT_EQ(form.PushButton2->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form.PushButton2->font().pointSizeF(), 11.25);
    EXPECT_TRUE(form.ListView1->font().bold());
    EXPECT_EQ(form.ListView1->font().pointSizeF(), 9.0);
}

TEST_F(Form1Test, ClosingTheWindowEndsTheProgram)
{
    Form1 &form = start();
    form.showCentred();
    form.close();
    // Closing goes through the ProgramEnd service exactly once.
    EXPECT_EQ(programEnd.ends, 1);
}

} // namespace
