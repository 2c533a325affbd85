/*
 * Drives ConversionRun through PushButton2_Click with the fixture's window and checks what the
 * user is told and what lands on disk. Cases cover refusing to start, a file that cannot be
 * loaded, writing beside the sources, a file listed twice, two files with the same name, and
 * changes made from inside a run through the progress-text callback. Each test compares the final
 * message, the collected reports and the .odt files written, and most check that the window went
 * back to idle.
 */
#include "convert/conversion_run_fixture.h"

#include <algorithm>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

TEST_F(ConversionRunTest, RefusesAnEmptyListOrAMissingOutputFolderWithItsMessage)
{
    // Each case pairs a file list and an output folder with the one message the refusal must show.
    struct Case {
        const char *what;
        QStringList items;
        QString text1;
        QString message;
    };
    const QString file = dir.filePath(QStringLiteral("a.ods"));
    // Creates an empty a.ods, so in the folder cases the list holds an existing file and only the
    // folder is at fault. The same path then serves as a folder that is really a file.
    QFile(file).open(QIODevice::WriteOnly);
    const std::vector<Case> cases{
        {"empty list", {}, window.current.text1, QStringLiteral("No files added.")},
        {"missing folder", {file}, dir.filePath(QStringLiteral("nowhere")),
         QStringLiteral("Folder does not exist. Please select another folder.")},
        {"a file, not a folder", {file}, file, QStringLiteral("Folder does not exist. Please select another folder.")},
    };
    for (const Case &c : cases) {
        // A fresh prompts object and run for each case keeps `shown` limited to that case's
        // messages.
        ScriptedPrompts shown;
        ConversionRun refusing({window, window, window, shown, reporter, sharedOffice()});
        window.items = c.items;
        window.current.text1 = c.text1;
        refusing.PushButton2_Click();
        // Exactly one prompt: the refusal, and no completion message after it.
        ASSERT_EQ(shown.shown.size(), 1u) << c.what;
        EXPECT_EQ(shown.shown[0].text, c.message) << c.what;
        EXPECT_EQ(shown.shown[0].caption, QStringLiteral("Tablornis"));
        EXPECT_EQ(shown.shown[0].icon, Icon::None);
        EXPECT_FALSE(refusing.isConverting());
        // The progress text still holds its initial value, so the refusal came before the run set
        // any progress.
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
    // Records every progress text in order, so the sequence can be compared as a whole.
    window.onProgressText = [&] { progressTexts.push_back(window.progressText); };

    run.PushButton2_Click();

    const std::vector<int> lines = reporter.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(lines.front(), 124);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    for (const Report &report : reporter.reports)
        EXPECT_EQ(report.location, QStringLiteral("Quenlora2021/08/31.Form1.PushButton2_Click"));
    EXPECT_EQ(outputs(), QStringList{"good_S.odt"});
    // The counts read as documents written from files given: here one document from two files,
    // with the missing file counted as having failures.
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
    // option4 off and option5 on, with text1 empty, send the output beside the source. The absence
    // of any message other than Done shows the empty folder text is not refused in this mode.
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
    // The second entry names the same file through a/../a, so it is converted once. The third is a
    // different file whose sheet would also become out/book_S.odt.
    window.items = {book, dir.filePath(QStringLiteral("a/../a/book.ods")), dir.filePath(QStringLiteral("b/book.ods"))};
    run.PushButton2_Click();

    EXPECT_EQ(outputs(), QStringList{"book_S.odt"});
    // The last cell of the stored table is "x" from a/book.ods, not "from b", so the later file
    // did not overwrite the earlier output.
    EXPECT_EQ(readTextDocument(sharedOfficeContext(), dir.filePath(QStringLiteral("out/book_S.odt"))).firstTable.back().back(),
              QStringLiteral("x"));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].line, 194);
    EXPECT_EQ(reporter.reports[0].description,
              QStringLiteral("Sheet \"S\" of \"%1\": not stored, since Sheet \"S\" of \"%2\" gives the same document, "
                             "\"%3\", in this run.")
                  .arg(dir.filePath(QStringLiteral("b/book.ods")), book, dir.filePath(QStringLiteral("out/book_S.odt"))));
    // Three entries count as "2 files": the duplicate path is not counted again, and b/book.ods
    // counts as the file with failures.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 2 files.\r\n1 file had failures.")});
}

TEST_F(ConversionRunTest, ASecondClickDuringARunDoesNothingAndChangesWhileItYieldsApply)
{
    const QString first = goodWorkbook(QStringLiteral("first.ods"));
    const QString second = goodWorkbook(QStringLiteral("second.ods"));
    window.items = {first, second};
    int nestedClicks = 0;
    window.onProgressText = [&] {
        // Acts only once, at the first progress text of first.ods, while the run is in its outer
        // loop.
        if (nestedClicks > 0 || window.progressText != QStringLiteral("Processing: first.ods"))
            return;
        ++nestedClicks;
        // A nested click while a run is under way returns without a prompt. The single Done
        // message at the end confirms that.
        run.PushButton2_Click(); // ignored: a run is under way
        QDir().mkpath(dir.filePath(QStringLiteral("later")));
        // The output lands in "later", not "out", so the run reads text1 again after this point
        // instead of keeping the value from the click.
        window.current.text1 = dir.filePath(QStringLiteral("later")); // read afresh for every sheet
        // Dropping the last entry leaves position 2 out of range for TestWindow::itemText. The run
        // logs one report and counts only one file in its message.
        window.items.removeLast(); // position 2 is gone when the run reaches it
    };

    run.PushButton2_Click();

    EXPECT_EQ(nestedClicks, 1);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\nNo file had failures.")});
    EXPECT_EQ(outputs(QStringLiteral("later")), QStringList{"first_S.odt"});
    EXPECT_EQ(reporter.lines(), std::vector<int>{110}); // the vanished position, skipped
    // The list ends as the callback left it, with only the first file.
    expectIdleAfterwards({first});
}

} // namespace
