/*
 * Tests SheetTransfer end to end on the shared office: which sheets give a document and which area
 * they take, how each paste mode shapes the document, hidden sheets, where documents are stored
 * and under what names, how failures to open or store are reported, the counts the transfer keeps,
 * stopping during a file, and a missing office. convert runs the files through one SheetTransfer
 * with real waits, under a trap whose location is always "test", and returns every step the
 * reporter holds. Because that location is shared, tests tell files apart by the order of reports,
 * not by their location.
 */
#include "transfer/sheet_transfer.h"
#include "platform/wait_seconds.h"
#include "support/transfer_fixture.h"
#include "support/unwritable_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class SheetTransferTest : public TransferFixture {
protected:
    // Converts the files in one run, as the run does, and returns what the trap reported.
    std::vector<int> convert(const QStringList &files, OfficeProcess &office = sharedOffice())
    {
        // Real waits and event pumping as in a run, and the default paste limits.
        SheetTransfer transfer(office, options, [](double seconds) { WaitSeconds(seconds); },
                               [] { QCoreApplication::processEvents(); });
        for (const QString &file : files) {
            Trap trap(reporter, QStringLiteral("test"));
            transfer.convertFile(trap, file);
        }
        // The reporter belongs to the fixture, so this holds the steps of earlier calls in the
        // same test as well.
        return reporter.lines();
    }

};

using Grid = std::vector<std::vector<QString>>;

SheetData sheet(const char *name, std::vector<std::pair<QString, QString>> cells)
{
    return {QString::fromUtf8(name), std::move(cells)};
}

TEST_F(SheetTransferTest, TakesEverySheetWithContentBeyondA1B2FromA1ToTheLastUsedCell)
{
    // B is empty and OnlyB2 holds nothing beyond A1:B2, so neither gives a document; each other
    // sheet is taken from A1 to its last used cell.
    const QString book = workbook(QStringLiteral("book.ods"),
                                  {sheet("A", {{"A1", "a1"}, {"B3", "b3"}}), sheet("B", {}), sheet("C", {{"D5", "d5"}}),
                                   sheet("OnlyB2", {{"B2", "b2"}}), sheet("OnlyC1", {{"C1", "c1"}}),
                                   sheet("OnlyA3", {{"A3", "a3"}})});
    EXPECT_TRUE(convert({book}).empty());

    // Outputs come sorted by name, so OnlyA3 comes before OnlyC1.
    EXPECT_EQ(outputs(outDir()), (QStringList{"book_A.odt", "book_C.odt", "book_OnlyA3.odt", "book_OnlyC1.odt"}));
    const auto table = [&](const char *name) {
        return readTextDocument(sharedOfficeContext(), outDir() + QLatin1Char('/') + QString::fromUtf8(name)).firstTable;
    };
    // A1 to B3 gives three rows of two columns, with the empty row 2 kept.
    EXPECT_EQ(table("book_A.odt"), (Grid{{"a1", ""}, {"", ""}, {"", "b3"}}));
    EXPECT_EQ(table("book_OnlyC1.odt"), (Grid{{"", "", "c1"}}));
    EXPECT_EQ(table("book_OnlyA3.odt"), (Grid{{""}, {""}, {"a3"}}));
}

TEST_F(SheetTransferTest, EachPasteModeGivesItsOwnKindOfDocumentAndNoModeStoresAnEmptyOne)
{
    // Yellow as an RGB number, as used for the cell background.
    constexpr qint32 yellow = 0xFFFF00;
    SheetData data = sheet("S", {{"A1", "name"}, {"B1", "qty"}, {"A3", "pear"}, {"B3", "12"}});
    data.backgrounds = {{QStringLiteral("A1"), yellow}};
    const QString book = workbook(QStringLiteral("modes.ods"), {data});
    const auto convertIn = [&](const PasteMode &mode) {
        // Each mode stores into its own folder, so one mode's document cannot be taken for
        // another's.
        const QString folder = useMode(mode);
        EXPECT_TRUE(convert({book}).empty()) << mode.name;
        EXPECT_EQ(outputs(folder), QStringList{"modes_S.odt"}) << mode.name;
        return readTextDocument(sharedOfficeContext(), folder + QStringLiteral("/modes_S.odt"));
    };
    const Grid cells{{"name", "qty"}, {"", ""}, {"pear", "12"}};

    const auto kept = convertIn(pasteModes[0]);
    EXPECT_EQ(kept.firstTable, cells);
    EXPECT_TRUE(kept.firstTableBackgrounds.count(yellow)); // the cell's colour came along

    const auto plain = convertIn(pasteModes[1]);
    EXPECT_EQ(plain.firstTable, cells);
    EXPECT_FALSE(plain.firstTableBackgrounds.count(yellow));

    const auto picture = convertIn(pasteModes[2]);
    EXPECT_EQ(picture.tables, 0);
    EXPECT_EQ(picture.pictures, 1);

    // With every option off a document is still stored, but it holds no table, no picture and no
    // text.
    const auto none = convertIn({"none", false, false, false});
    EXPECT_EQ(none.tables + none.pictures, 0);
    EXPECT_TRUE(none.bodyText.trimmed().isEmpty());
}

TEST_F(SheetTransferTest, AHiddenSheetGivesItsOwnCellsInEveryMode)
{
    SheetData secret = sheet("Secret", {{"A1", "hidden"}, {"C3", "s3"}});
    secret.hidden = true;
    const QString book = workbook(QStringLiteral("book.ods"),
                                  {sheet("Shown", {{"A1", "shown"}, {"C3", "x3"}}), secret, sheet("Last", {{"A1", "last"}, {"C3", "l3"}})});
    for (const PasteMode &mode : pasteModes) {
        const QString folder = useMode(mode);
        EXPECT_TRUE(convert({book}).empty()) << mode.name << ": " << qPrintable(reporter.reports.front().description);
        ASSERT_EQ(outputs(folder), (QStringList{"book_Last.odt", "book_Secret.odt", "book_Shown.odt"})) << mode.name;
        const auto content = [&](const char *name) {
            return readTextDocument(sharedOfficeContext(), folder + QLatin1Char('/') + QString::fromUtf8(name));
        };
        // Picture modes are checked only by counting; the table checks below are for the other
        // modes.
        if (mode.option3) { // a picture: one in each, and no table
            for (const char *name : {"book_Shown.odt", "book_Secret.odt", "book_Last.odt"})
                EXPECT_EQ(content(name).pictures, 1) << name;
            continue;
        }
        EXPECT_EQ(content("book_Shown.odt").firstTable, (Grid{{"shown", "", ""}, {"", "", ""}, {"", "", "x3"}})) << mode.name;
        EXPECT_EQ(content("book_Secret.odt").firstTable, (Grid{{"hidden", "", ""}, {"", "", ""}, {"", "", "s3"}})) << mode.name;
        EXPECT_EQ(content("book_Last.odt").firstTable, (Grid{{"last", "", ""}, {"", "", ""}, {"", "", "l3"}})) << mode.name;
    }
    // The source itself is not changed by showing the sheet in memory.
    EXPECT_EQ(readWorkbook(sharedOfficeContext(), book).size(), 3u);
}

TEST_F(SheetTransferTest, OutputFolderWithOrWithoutClosingSeparatorAndBesideTheSource)
{
    QDir().mkpath(path(QStringLiteral("src")));
    const QString book = workbook(QStringLiteral("src/Q1.Report.ods"), {sheet("Sheet1", {{"C3", "x"}})});
    // A closing separator must give the same folder: the second call stores under the same name,
    // and only one document is there.
    options.value.text1 = outDir() + QLatin1Char('/');
    options.value.option5 = true; // Option4 wins while both are set
    convert({book});
    options.value.text1 = outDir();
    convert({book});
    EXPECT_EQ(outputs(outDir()), QStringList{"Q1.Report_Sheet1.odt"});
    EXPECT_TRUE(outputs(path(QStringLiteral("src"))).isEmpty());

    // With option4 off, option5 stores the document beside its source; only the last extension is
    // dropped, so "Q1.Report" keeps its inner dot.
    options.value.option4 = false;
    convert({book});
    EXPECT_EQ(outputs(path(QStringLiteral("src"))), QStringList{"Q1.Report_Sheet1.odt"});
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(SheetTransferTest, NamesWithSpacesHashesPercentsAndAccentsRoundTrip)
{
    const QString folder = path(QStringLiteral("my data"));
    QDir().mkpath(folder);
    // Spaces, '#', '%' and an accent in both the folder and file name, characters with a meaning
    // of their own in URLs.
    const QString book = workbook(QStringLiteral("my data/Plan #2 50% é.ods"), {sheet("Year 1", {{"C3", "x"}})});
    options.value.option4 = false;
    options.value.option5 = true;
    EXPECT_TRUE(convert({book}).empty());
    EXPECT_EQ(outputs(folder), QStringList{QStringLiteral("Plan #2 50% é_Year 1.odt")});
}

TEST_F(SheetTransferTest, AFileThatCannotBeOpenedIsReportedOnceAndTheNextFileStillConverts)
{
    const QString locked = workbook(QStringLiteral("locked.ods"), {sheet("S", {{"C3", "x"}})}, QStringLiteral("secret"));
    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello\nworld\n");
    text.close();
    const QString good = workbook(QStringLiteral("good.ods"), {sheet("S", {{"C3", "x"}})});
    const QString missing = path(QStringLiteral("missing.ods"));

    // The text file opens, as a text document: it fails where its sheets are asked for.
    EXPECT_EQ(convert({missing, locked, text.fileName(), good}), (std::vector<int>{124, 124, 132}));
    EXPECT_EQ(reporter.reports[0].description, QStringLiteral("\"%1\": the file does not exist.").arg(missing));
    EXPECT_EQ(reporter.reports[1].description, QStringLiteral("\"%1\": the file is password-protected.").arg(locked));
    EXPECT_EQ(reporter.reports[2].description, QStringLiteral("\"%1\": the file is not a spreadsheet.").arg(text.fileName()));
    EXPECT_EQ(outputs(outDir()), QStringList{"good_S.odt"});
}

TEST_F(SheetTransferTest, AFolderNoDocumentCanBeStoredInCostsOneReportForTheFileNotOneForEachSheet)
{
    const QString folder = path(QStringLiteral("closed"));
    QDir().mkpath(folder);
    const QString book = workbook(QStringLiteral("closed/book.ods"),
                                  {sheet("A", {{"C3", "a"}}), sheet("B", {{"C3", "b"}}), sheet("C", {{"C3", "c"}})});
    const QString good = workbook(QStringLiteral("good.ods"), {sheet("S", {{"C3", "x"}})});
    options.value.option4 = false;
    options.value.option5 = true;
    {
        // The block limits the UnwritableFolder to the conversion, so the checks after it can list
        // the folder.
        const UnwritableFolder closed(folder);
        // A workbook of three sheets costs one report, and the good file after it still converts.
        EXPECT_EQ(convert({book, good}), std::vector<int>{124});
    }
    EXPECT_EQ(reporter.reports[0].description,
              QStringLiteral("\"%1\": no document can be stored in the folder \"%2\": you do not have permission to write in it.")
                  .arg(book, folder));
    EXPECT_TRUE(outputs(folder).isEmpty());
    // path of an empty name is the fixture folder, where good.ods lies and where its document is
    // stored beside it.
    EXPECT_EQ(outputs(path(QString())), QStringList{"good_S.odt"});
}

TEST_F(SheetTransferTest, CountsTheSheetsThatHoldNothingBeyondA1B2)
{
    const QString first = workbook(QStringLiteral("first.ods"), {sheet("Small", {{"B2", "b2"}}), sheet("Big", {{"C3", "x"}})});
    const QString second = workbook(QStringLiteral("second.ods"), {sheet("Empty", {}), sheet("A1", {{"A1", "a"}})});
    // Waits that return at once; both files go through the same transfer, whose counts add up over
    // calls.
    SheetTransfer transfer(sharedOffice(), options, [](double) {}, [] {});
    Trap trap(reporter, QStringLiteral("test"));
    transfer.convertFile(trap, first);
    transfer.convertFile(trap, second);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(transfer.documentsStored(), 1);
    // Small holds only B2, and Empty and the sheet holding only A1 add two more, so three are
    // skipped and only Big is stored.
    EXPECT_EQ(transfer.sheetsSkipped(), 3);
}

TEST_F(SheetTransferTest, AStopBeforeTheNextSheetEndsTheFileAfterTheSheetInWorkAndClosesIt)
{
    const QString book = workbook(QStringLiteral("book.ods"),
                                  {sheet("A", {{"C3", "a"}}), sheet("B", {{"C3", "b"}}), sheet("C", {{"C3", "c"}})});
    SheetTransfer transfer(sharedOffice(), options, [](double) {}, [] {});
    // The stop is asked before each sheet; after A and B are stored it answers yes, so C is never
    // taken and the workbook is still closed.
    transfer.stopRequested = [&] { return transfer.documentsStored() == 2; };
    Trap trap(reporter, QStringLiteral("test"));
    transfer.convertFile(trap, book);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(outputs(outDir()), (QStringList{"book_A.odt", "book_B.odt"}));
    EXPECT_EQ(openDocumentCount(sharedOfficeContext()), 0);
}

TEST_F(SheetTransferTest, WithoutTheOfficeTheFirstFailureIsTheConnection)
{
    OfficeSetup setup = OfficeSetup::forThisCopy();
    // With no office program set none can be started, so the first report must come from the
    // connection, before the file is looked at.
    setup.soffice.clear();
    OfficeProcess absent(setup);
    const std::vector<int> lines = convert({path(QStringLiteral("any.ods"))}, absent);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), 120);
}

TEST_F(SheetTransferTest, ASaveThatDidNotHappenIsReportedWithTheOutputPath)
{
    const QString book = workbook(QStringLiteral("book.ods"), {sheet("S", {{"C3", "x"}})});
    // The output folder is the workbook file itself, so the document's path, book.ods/book_S.odt,
    // cannot exist and the save is reported with it.
    options.value.text1 = book; // a file: no folder can be made there
    ASSERT_EQ(convert({book}), std::vector<int>{194});
    EXPECT_TRUE(reporter.reports[0].description.contains(book + QStringLiteral("/book_S.odt")))
        << qPrintable(reporter.reports[0].description);
}

TEST(SafeSheetName, OnlySlashAndNulAreReplaced)
{
    // Slashes become underscores, so "../" cannot point outside the output folder.
    EXPECT_EQ(safeSheetName(QStringLiteral("../etc/x")), QStringLiteral(".._etc_x"));
    EXPECT_EQ(safeSheetName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")), QStringLiteral("a_b"));
    // Backslash, '#', '%', spaces and accents are kept as they are.
    EXPECT_EQ(safeSheetName(QStringLiteral("Year 1 #%é\\")), QStringLiteral("Year 1 #%é\\"));
}

} // namespace
