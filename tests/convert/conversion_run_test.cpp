#include "convert/conversion_run.h"
#include "support/collecting_reporter.h"
#include "support/office_fixture.h"
#include "support/scripted_prompts.h"
#include "support/workbooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The parts of the main window the run works with, kept in plain members.
class TestWindow : public RunWindow, public OptionsSource, public PointerState {
public:
    QStringList items;
    ConversionOptions current;
    double progress = -1;
    std::vector<double> values; // every value the bar took
    QString progressText = QStringLiteral("Progress Bar");
    Pointer shown = Pointer::Default;
    std::function<void()> onProgressText; // runs while the run is under way
    std::vector<bool> runningShown;

    int itemCount() const override { return static_cast<int>(items.size()); }
    QString itemText(int position) const override
    {
        if (position < 1 || position > items.size())
            throw Failure(QStringLiteral("Index out of bounds"));
        return items[position - 1];
    }
    void setProgressValue(double value) override
    {
        progress = value;
        values.push_back(value);
    }
    void setProgressText(const QString &text) override
    {
        progressText = text;
        if (onProgressText)
            onProgressText();
    }
    void showRunning(bool running) override { runningShown.push_back(running); }
    ConversionOptions options() const override { return current; }
    Pointer pointer() const override { return shown; }
    void setPointer(Pointer pointer) override { shown = pointer; }
};

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        window.current.text1 = dir.filePath(QStringLiteral("out"));
    }

    QString goodWorkbook(const QString &name)
    {
        writeWorkbook(sharedOfficeContext(), dir.filePath(name),
                      {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}});
        return dir.filePath(name);
    }

    // A workbook whose sheets named `large` hold 40 rows of 5 cells, and
    // the others one cell.
    QString workbookOf(const QString &name, const QStringList &sheets, const QStringList &large)
    {
        std::vector<SheetData> data;
        for (const QString &sheet : sheets) {
            SheetData each{sheet, {{QStringLiteral("C3"), sheet}}};
            if (large.contains(sheet))
                for (int row = 0; row < 40; ++row)
                    each.block.push_back({5, QStringLiteral("%1%2").arg(sheet).arg(row)});
            data.push_back(each);
        }
        writeWorkbook(sharedOfficeContext(), dir.filePath(name), data);
        return dir.filePath(name);
    }

    // A run in "Remove Cell Format" whose pastes carry `cells` cells each.
    ConversionRun::Parts inBlocksOf(qint64 cells)
    {
        window.current.option1 = false;
        window.current.option2 = true;
        PasteLimits limits;
        limits.plainCells = cells;
        return {window, window, window, prompts, reporter, sharedOffice(), limits};
    }

    QStringList outputs(const QString &folder = QStringLiteral("out")) const
    {
        return QDir(dir.filePath(folder)).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
    }

    void expectIdleAfterwards(const QStringList &items)
    {
        EXPECT_EQ(window.progress, 0);
        EXPECT_EQ(window.progressText, QStringLiteral("Progress Bar"));
        EXPECT_EQ(window.shown, Pointer::Default);
        EXPECT_EQ(window.items, items);
        EXPECT_FALSE(run.isConverting());
    }

    QTemporaryDir dir;
    TestWindow window;
    ScriptedPrompts prompts;
    CollectingReporter reporter;
    ConversionRun run{{window, window, window, prompts, reporter, sharedOffice()}};
};

TEST_F(ConversionRunTest, RefusesAnEmptyListOrAMissingOutputFolderWithItsMessage)
{
    struct Case {
        const char *what;
        QStringList items;
        QString text1;
        QString message;
    };
    const QString file = dir.filePath(QStringLiteral("a.ods"));
    QFile(file).open(QIODevice::WriteOnly);
    const std::vector<Case> cases{
        {"empty list", {}, window.current.text1, QStringLiteral("No files added.")},
        {"missing folder", {file}, dir.filePath(QStringLiteral("nowhere")),
         QStringLiteral("Folder does not exist. Please select another folder.")},
        {"a file, not a folder", {file}, file, QStringLiteral("Folder does not exist. Please select another folder.")},
    };
    for (const Case &c : cases) {
        ScriptedPrompts shown;
        ConversionRun refusing({window, window, window, shown, reporter, sharedOffice()});
        window.items = c.items;
        window.current.text1 = c.text1;
        refusing.PushButton2_Click();
        ASSERT_EQ(shown.shown.size(), 1u) << c.what;
        EXPECT_EQ(shown.shown[0].text, c.message) << c.what;
        EXPECT_EQ(shown.shown[0].caption, QStringLiteral("Tablornis"));
        EXPECT_EQ(shown.shown[0].icon, Icon::None);
        EXPECT_FALSE(refusing.isConverting());
        EXPECT_EQ(window.progressText, QStringLiteral("Progress Bar")) << c.what; // nothing was touched
    }
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(ConversionRunTest, AFileThatCannotBeLoadedIsReportedAndTheNextOneConverts)
{
    const QString good = goodWorkbook(QStringLiteral("good.ods"));
    window.items = {dir.filePath(QStringLiteral("missing.ods")), good};
    std::vector<QString> progressTexts;
    window.onProgressText = [&] { progressTexts.push_back(window.progressText); };

    run.PushButton2_Click();

    const std::vector<int> lines = reporter.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(lines.front(), 124);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    for (const Report &report : reporter.reports)
        EXPECT_EQ(report.location, QStringLiteral("Quenlora2021/08/31.Form1.PushButton2_Click"));
    EXPECT_EQ(outputs(), QStringList{"good_S.odt"});
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 2 files.\r\n1 file had failures.")});
    // The file that cannot be opened never comes beyond its opening.
    EXPECT_EQ(progressTexts,
              (std::vector<QString>{"Processing: missing.ods", "Processing: missing.ods, opening the file",
                                    "Processing: missing.ods, closing the file", "Processing: good.ods",
                                    "Processing: good.ods, opening the file",
                                    "Processing: good.ods, sheet \"S\": 0 of 9 cells",
                                    "Processing: good.ods, sheet \"S\": 9 of 9 cells",
                                    "Processing: good.ods, sheet \"S\": checking the cells",
                                    "Processing: good.ods, sheet \"S\": storing the document",
                                    "Processing: good.ods", "Processing: good.ods, closing the file", "Progress Bar"}));
    expectIdleAfterwards({dir.filePath(QStringLiteral("missing.ods")), good});
}

TEST_F(ConversionRunTest, BesideTheSourcesAnEmptyOutputFolderDoesNotMatter)
{
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    const QString book = goodWorkbook(QStringLiteral("src/book.ods"));
    window.items = {book};
    window.current.option4 = false;
    window.current.option5 = true;
    window.current.text1.clear();
    run.PushButton2_Click();
    EXPECT_EQ(outputs(QStringLiteral("src")), QStringList{"book_S.odt"});
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\nNo file had failures.")});
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(ConversionRunTest, AFileListedTwiceIsConvertedOnceAndASecondFileOfTheSameNameIsNotStoredOverTheFirst)
{
    QDir().mkpath(dir.filePath(QStringLiteral("a")));
    QDir().mkpath(dir.filePath(QStringLiteral("b")));
    const QString book = goodWorkbook(QStringLiteral("a/book.ods"));
    writeWorkbook(sharedOfficeContext(), dir.filePath(QStringLiteral("b/book.ods")),
                  {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("from b")}}}});
    window.items = {book, dir.filePath(QStringLiteral("a/../a/book.ods")), dir.filePath(QStringLiteral("b/book.ods"))};
    run.PushButton2_Click();

    EXPECT_EQ(outputs(), QStringList{"book_S.odt"});
    EXPECT_EQ(readTextDocument(sharedOfficeContext(), dir.filePath(QStringLiteral("out/book_S.odt"))).firstTable.back().back(),
              QStringLiteral("x"));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].line, 194);
    EXPECT_EQ(reporter.reports[0].description,
              QStringLiteral("Sheet \"S\" of \"%1\": not stored, since Sheet \"S\" of \"%2\" gives the same document, "
                             "\"%3\", in this run.")
                  .arg(dir.filePath(QStringLiteral("b/book.ods")), book, dir.filePath(QStringLiteral("out/book_S.odt"))));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 2 files.\r\n1 file had failures.")});
}

TEST_F(ConversionRunTest, ASecondClickDuringARunDoesNothingAndChangesWhileItYieldsApply)
{
    const QString first = goodWorkbook(QStringLiteral("first.ods"));
    const QString second = goodWorkbook(QStringLiteral("second.ods"));
    window.items = {first, second};
    int nestedClicks = 0;
    window.onProgressText = [&] {
        if (nestedClicks > 0 || window.progressText != QStringLiteral("Processing: first.ods"))
            return;
        ++nestedClicks;
        run.PushButton2_Click(); // ignored: a run is under way
        QDir().mkpath(dir.filePath(QStringLiteral("later")));
        window.current.text1 = dir.filePath(QStringLiteral("later")); // read afresh for every sheet
        window.items.removeLast(); // position 2 is gone when the run reaches it
    };

    run.PushButton2_Click();

    EXPECT_EQ(nestedClicks, 1);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\nNo file had failures.")});
    EXPECT_EQ(outputs(QStringLiteral("later")), QStringList{"first_S.odt"});
    EXPECT_EQ(reporter.lines(), std::vector<int>{110}); // the vanished position, skipped
    expectIdleAfterwards({first});
}

} // namespace

namespace {

// The bar moves within the file's share as the blocks of a sheet arrive, and
// names what the office does meanwhile.
TEST_F(ConversionRunTest, TheBarMovesWithinTheFilesShareAsTheBlocksOfASheetArrive)
{
    const QString big = workbookOf(QStringLiteral("big.ods"), {QStringLiteral("S")}, {QStringLiteral("S")});
    window.items = {big, goodWorkbook(QStringLiteral("next.ods"))};
    ConversionRun blocks(inBlocksOf(50)); // 4 blocks of 10 rows
    std::vector<double> whileFirst;
    blocks.fileDone = [&](const QString &path, int) {
        if (path == big)
            whileFirst = window.values;
    };
    QStringList texts;
    window.onProgressText = [&] { texts << window.progressText; };

    blocks.PushButton2_Click();

    ASSERT_FALSE(whileFirst.empty());
    EXPECT_EQ(whileFirst.front(), 0); // the first file's share is 0 to 50
    EXPECT_TRUE(std::any_of(whileFirst.begin(), whileFirst.end(), [](double value) { return value > 0 && value < 50; }));
    EXPECT_TRUE(std::is_sorted(whileFirst.begin(), whileFirst.end()));
    EXPECT_EQ(whileFirst.back(), 50);
    for (const char *text : {"Processing: big.ods, sheet \"S\": 50 of 200 cells",
                             "Processing: big.ods, sheet \"S\": 150 of 200 cells",
                             "Processing: big.ods, sheet \"S\": storing the document"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(outputs(), (QStringList{"big_S.odt", "next_S.odt"}));
    EXPECT_TRUE(reporter.reports.empty());
    expectIdleAfterwards(window.items);
}

// Asked in the middle of a sheet of many blocks, while the office works on
// the next one: the office is ended there and then, the sheet stores nothing.
TEST_F(ConversionRunTest, AStopNowEndsTheOfficeAndTheSheetInWorkAndTheNextRunStartsAFreshOne)
{
    const QString book = workbookOf(QStringLiteral("book.ods"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                    {QStringLiteral("B")});
    const QString next = goodWorkbook(QStringLiteral("next.ods"));
    window.items = {book, next};
    ConversionRun stopping(inBlocksOf(25)); // sheet B in 8 blocks
    const QString firstBlockOfB = QStringLiteral("Processing: book.ods, sheet \"B\": 25 of 200 cells");
    bool asked = false;
    bool officeEndedAtOnce = false;
    QStringList texts;
    window.onProgressText = [&] {
        texts << window.progressText;
        if (asked || window.progressText != firstBlockOfB)
            return;
        asked = true;
        // Comes while the run waits for the office's next call.
        QTimer::singleShot(0, [&] {
            stopping.stopNow();
            officeEndedAtOnce = !sharedOffice().isRunning();
        });
    };

    stopping.PushButton2_Click();

    ASSERT_TRUE(asked);
    EXPECT_TRUE(officeEndedAtOnce);
    EXPECT_FALSE(sharedOffice().isRunning());
    // Nothing of sheet B, nor anything half-written, and the bar stood where the stop found it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"book_A.odt"});
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[texts.size() - 2], firstBlockOfB);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Stopped in sheet \"B\" of \"%1\".\r\n\r\n1 document written "
                                                             "from 1 file.\r\nNo file had failures.")
                                                  .arg(book)});
    EXPECT_TRUE(reporter.reports.empty());
    expectIdleAfterwards({book, next});

    window.items = {next};
    stopping.PushButton2_Click();
    EXPECT_EQ(prompts.messages().back(), QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\nNo file had failures."));
    EXPECT_EQ(outputs(), (QStringList{"book_A.odt", "next_S.odt"}));
}

} // namespace
