#include "office/document_calls.h"
#include "support/transfer_fixture.h"
#include "support/zip_workbooks.h"

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Workbooks whose formulas LibreOffice cannot work out as their program did,
// or should not: the documents say what the file stored, as the office shows
// it when it opens the file, in every mode.
class StoredResultsTest : public TransferFixture {
protected:
    // Converts the file in every mode; each document says (or draws) `shown`
    // from A1 down, with no report.
    void expectStoredResults(const QString &book, const std::vector<QString> &shown)
    {
        const QString document = QFileInfo(book).completeBaseName() + QStringLiteral("_Stored.odt");
        for (const PasteMode &mode : pasteModes) {
            reporter.reports.clear();
            EXPECT_TRUE(convertIn(mode, book).empty()) << mode.name << ": " << qPrintable(firstReport());
            const auto content = stored(mode, document);
            if (mode.option3) {
                ASSERT_EQ(content.pictureDrawings.size(), 1u) << mode.name;
                for (const QString &text : shown)
                    EXPECT_TRUE(drawsText(content.pictureDrawings.front(), text)) << mode.name << ": " << qPrintable(text);
                continue;
            }
            std::vector<std::vector<QString>> column;
            for (const QString &text : shown)
                column.push_back({text});
            EXPECT_EQ(content.firstTable, column) << mode.name;
        }
    }
};

TEST_F(StoredResultsTest, AnXlsxSaysTheResultsItsProgramStored)
{
    const QString book = path(QStringLiteral("stored.xlsx"));
    ASSERT_TRUE(writeStoredResultsXlsx(book,
                                       {{"_xlfn.XLOOKUP(2,{1,2,3},{10,20,30})", "", "20"},
                                        {"_xlfn.LET(_xlpm.x,5,_xlpm.x*2)", "", "10"},
                                        {"1=1", "b", "1"},
                                        {"1=2", "b", "0"},
                                        {"\"a\"&\"b\"", "str", "ab"},
                                        {"_xlfn.XMATCH(2,{1,2,3})", "", "2"},
                                        {"SUM(_xlfn.SEQUENCE(2))", "", "3"},
                                        {"1+1", "", "7"}, // stale: the program last saw 7
                                        {"[1]Sheet1!$A$1", "str", "ext-cached"},
                                        {"1/0", "e", "#DIV/0!"}},
                                       path(QStringLiteral("elsewhere.xlsx")), "ext-cached"));
    expectStoredResults(book, {"20", "10", "TRUE", "FALSE", "ab", "2", "3", "7", "ext-cached", "#DIV/0!"});
}

TEST_F(StoredResultsTest, AnOdsSaysTheResultsItStoredOfLinksAndOfErrorsInAnotherLanguage)
{
    const QString book = path(QStringLiteral("stored.ods"));
    ASSERT_TRUE(writeStoredResultsOds(book, {{"of:=['file:///nowhere/elsewhere.ods'#$Sheet1.A1]", "string", "ext-cached"},
                                             {"of:=WEBSERVICE(\"http://127.0.0.1:9/x\")", "string", "svc-cached"},
                                             {"of:=1/0", "string", "#WERT!"},
                                             {"of:=\"a\"&\"b\"", "string", "zz"}}));
    expectStoredResults(book, {"ext-cached", "svc-cached", "#WERT!", "zz"});
}

} // namespace
