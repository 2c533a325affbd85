/*
 * Runs whole conversions from the shown main window and checks what the user sees along the way:
 * the refusal for an output folder that cannot be written, which controls are disabled during a
 * run, the Escape question with its Yes and No answers, and the closing count of skipped small
 * sheets. Each test fills the list and the folder box, clicks Start, and then compares the prompts
 * shown with the .odt files left in the folder.
 */
#include "window/run_fixture.h"
#include "support/unwritable_folder.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <qpa/qwindowsysteminterface.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class RunFeedbackTest : public StartConvertingTest {
protected:
    // Unlike the fixture's one-sheet workbook, this one writes the given sheets through the shared
    // office and returns the file's path.
    QString workbookOf(const QString &name, const std::vector<SheetData> &sheets)
    {
        writeWorkbook(sharedOfficeContext(), data.filePath(name), sheets);
        return data.filePath(name);
    }

    QStringList documents(const QString &folder) const
    {
        // Only .odt files are listed, sorted by name, so the result can be compared with an
        // ordered list.
        return QDir(folder).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
    }
};

// The sheet's one filled cell sits at address and holds the sheet's name. The address decides
// whether the sheet reaches beyond A1:B2: C3 does, while A1, A2 and B2 do not.
SheetData sheetWith(const QString &name, const char *address)
{
    return {name, {{QString::fromLatin1(address), name}}};
}

TEST_F(RunFeedbackTest, AnOutputFolderThatCannotBeWrittenGivesOneBoxNamingItBeforeAnythingStarts)
{
    const QString book = workbook(QStringLiteral("book.ods"));
    const QString out = data.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    window->ListView1->append(book);
    window->Text1->setText(out);
    // Counts every change of the bar's value; zero proves the refusal came before any progress was
    // shown.
    int barChanges = 0;
    QObject::connect(window->ProgressBar1, &ProgressBar::valueChanged, [&] { ++barChanges; });
    {
        // The folder is closed only for the lifetime of this guard, which covers just the click.
        const UnwritableFolder closed(out);
        clickStart();
    }
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("No document can be stored in the folder \"%1\": you do not have permission to "
                                         "write in it. Please select another folder.")
                              .arg(out)});
    EXPECT_EQ(barChanges, 0);
    EXPECT_TRUE(documents(out).isEmpty());
    expectIdle({book});
}

TEST_F(RunFeedbackTest, DuringARunTheControlsThatIgnoreInputLookDisabledAndComeBackAsTheyWere)
{
    window->ListView1->append(workbook(QStringLiteral("book.ods")));
    window->Text1->setText(data.path());
    std::vector<bool> enabledDuringRun;
    // A zero timer fires at the run's first return to the event loop, so it samples each control's
    // state in the middle of the run.
    QTimer::singleShot(0, window.get(), [&] {
        for (QWidget *control : std::initializer_list<QWidget *>{window->PushButton2, window->PushButton8, window->PushButton1,
                                                                 window->Option2, window->Text1})
            enabledDuringRun.push_back(control->isEnabled());
    });
    clickStart();
    // The order follows the list above: Start and PushButton8 are disabled, while PushButton1,
    // Option2 and Text1 stay enabled.
    EXPECT_EQ(enabledDuringRun, (std::vector<bool>{false, false, true, true, true}));
    EXPECT_TRUE(window->PushButton2->isEnabled());
    EXPECT_TRUE(window->PushButton8->isEnabled());
    EXPECT_EQ(documents(data.path()), QStringList{"book_S.odt"});
}

// Escape comes the way a key comes from the display: to the window, while
// the office works on a call; it is not held back, the question comes at
// once, and Yes ends the office there and then.
TEST_F(RunFeedbackTest, EscapeAsksAndYesStopsNowKeepingTheDocumentsSoFarAndNamingTheCutSheet)
{
    const QString book = workbookOf(QStringLiteral("book.ods"),
                                    {sheetWith(QStringLiteral("S1"), "C3"), sheetWith(QStringLiteral("S2"), "C3"),
                                     sheetWith(QStringLiteral("S3"), "C3"), sheetWith(QStringLiteral("S4"), "C3")});
    const QString next = workbook(QStringLiteral("next.ods"));
    const QString out = data.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    window->ListView1->append(book);
    window->ListView1->append(next);
    window->Text1->setText(out);

    // The watcher fires when a file appears in out. The first time a document is there, Escape is
    // pressed and released once; pressed keeps later changes from pressing it again.
    QFileSystemWatcher watcher({out});
    bool pressed = false;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
        if (pressed || documents(out).isEmpty())
            return;
        pressed = true;
        QWindowSystemInterface::handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QWindowSystemInterface::handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    });
    qsizetype storedWhenAsked = -1;
    QString barWhenAsked;
    // The count and the bar text are taken at the moment the question appears, because the
    // expected files and the named sheet depend on how far the run had got.
    prompts.onMessage = [&](const ShownPrompt &shown) {
        if (shown.text != QLatin1String("Stop converting now?"))
            return;
        storedWhenAsked = documents(out).size();
        barWhenAsked = window->ProgressBar1->text();
    };
    prompts.answer(Answer::Yes);

    clickStart();

    ASSERT_TRUE(pressed);
    ASSERT_GE(storedWhenAsked, 1);
    // The sheet in work when the answer came stores nothing, and no other follows.
    const QStringList stored = documents(out);
    // If two documents were stored when asked, mid(0, 2) expects exactly book_S1 and book_S2; S4
    // never starts.
    EXPECT_EQ(stored, (QStringList{"book_S1.odt", "book_S2.odt", "book_S3.odt"}.mid(0, storedWhenAsked)));
    EXPECT_FALSE(sharedOffice().isRunning());
    // The closing message names what the bar showed in work.
    static const QRegularExpression sheetShown(QStringLiteral("^Processing: book.ods, sheet \"(S\\d)\""));
    const QString cutSheet = sheetShown.match(barWhenAsked).captured(1);
    // A bar showing "Processing: book.ods, sheet \"S2\"" gives sheet "S2" of the book's path. A
    // bar with no sheet part leaves the capture empty, so the message names the file alone.
    const QString cutIn = cutSheet.isEmpty() ? QStringLiteral("\"%1\"").arg(book)
                                             : QStringLiteral("sheet \"%1\" of \"%2\"").arg(cutSheet, book);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().front(), QStringLiteral("Stop converting now?"));
    // The count is singular for exactly one stored document, as in "1 document written from 1
    // file".
    EXPECT_EQ(prompts.messages().back(), QStringLiteral("Stopped in %1.\r\n\r\n%2 written from 1 file.\r\nNo file had failures.")
                                             .arg(cutIn, stored.size() == 1 ? QStringLiteral("1 document")
                                                                            : QStringLiteral("%1 documents").arg(stored.size())));
    // Stopping leaves both workbooks in the list, including next, which never started.
    expectIdle({book, next});
}

TEST_F(RunFeedbackTest, AnsweringNoGoesOnToTheEnd)
{
    const QString book = workbookOf(QStringLiteral("book.ods"),
                                    {sheetWith(QStringLiteral("S1"), "C3"), sheetWith(QStringLiteral("S2"), "C3")});
    window->ListView1->append(book);
    window->Text1->setText(data.path());
    // Here Escape goes straight to the list view at the first yield; answering No must let both
    // sheets be converted.
    QTimer::singleShot(0, window.get(), [&] { QTest::keyClick(window->ListView1, Qt::Key_Escape); });
    prompts.answer(Answer::No);
    clickStart();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("Stop converting now?"),
                                               QStringLiteral("Done.\r\n\r\n2 documents written from 1 file.\r\nNo file had failures.")}));
    EXPECT_EQ(documents(data.path()), (QStringList{"book_S1.odt", "book_S2.odt"}));
}

// Two runs in a row, each with its own closing box; plainMessages returns both in order.
TEST_F(RunFeedbackTest, SheetsWithNothingBeyondA1B2ShowInTheClosingCount)
{
    const QString small = workbookOf(QStringLiteral("small.ods"),
                                     {sheetWith(QStringLiteral("A"), "B2"), sheetWith(QStringLiteral("B"), "A1")});
    const QString mixed = workbookOf(QStringLiteral("mixed.ods"),
                                     {sheetWith(QStringLiteral("Big"), "C3"), sheetWith(QStringLiteral("Tiny"), "A2")});
    window->Text1->setText(data.path());
    window->ListView1->append(small);
    clickStart();
    window->ListView1->clear();
    window->ListView1->append(mixed);
    clickStart();
    // In small, B2 and A1 both stay within A1:B2, so nothing is written and the count is 2. In
    // mixed, Big at C3 is stored and Tiny at A2 is skipped.
    EXPECT_EQ(plainMessages(),
              (QStringList{QStringLiteral("Done.\r\n\r\n0 documents written from 1 file.\r\n2 sheets had nothing beyond "
                                          "A1:B2 and were skipped.\r\nNo file had failures."),
                           QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\n1 sheet had nothing beyond "
                                          "A1:B2 and was skipped.\r\nNo file had failures.")}));
    EXPECT_EQ(documents(data.path()), QStringList{"mixed_Big.odt"});
}

} // namespace
