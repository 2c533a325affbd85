// The "Samples" folder the build puts beside the program holds real
// spreadsheets worth converting: several sheets, a blank one, formatting.

#include "office/uno_runtime.h"
#include "support/office_fixture.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tablornis;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

struct SheetSummary {
    bool blank = false;
    bool beyondA1B2 = false;
    bool boldAtTop = false;
};

std::vector<SheetSummary> summarise(const QString &path)
{
    const auto desktop = css::frame::Desktop::create(tablornis::testing::sharedOfficeContext());
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0].Name = "Hidden";
    args.getArray()[0].Value <<= true;
    const auto document = desktop->loadComponentFromURL(
        toOUString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)), "_blank", 0, args);
    if (!document.is())
        throw std::runtime_error("cannot open " + path.toStdString());

    std::vector<SheetSummary> summaries;
    const Reference<css::container::XIndexAccess> sheets(
        Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
        const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
        const auto cursor = sheet->createCursor();
        Reference<css::sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
        const auto end = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        SheetSummary summary;
        summary.beyondA1B2 = end.EndColumn > 1 || end.EndRow > 1;
        summary.blank = end.EndColumn == 0 && end.EndRow == 0
            && sheet->getCellByPosition(0, 0)->getType() == css::table::CellContentType_EMPTY;
        for (sal_Int32 row = 0; row < 2; ++row) {
            const Reference<css::beans::XPropertySet> cell(sheet->getCellByPosition(0, row), UNO_QUERY_THROW);
            summary.boldAtTop = summary.boldAtTop || cell->getPropertyValue("CharWeight").get<float>() >= 150.f;
        }
        summaries.push_back(summary);
    }
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
    return summaries;
}

TEST(BuiltSamples, EachHasSeveralSheetsOneBlankAndFormattedContent)
{
    const QStringList names = QDir(QStringLiteral(TABLORNIS_SAMPLES_DIR)).entryList({"*.ods"}, QDir::Files);
    ASSERT_GE(names.size(), 2);
    // The tests' office reads only its temporary folder: a copy of each sample goes there.
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    for (const QString &name : names) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TABLORNIS_SAMPLES_DIR "/") + name, copies.filePath(name))) << qPrintable(name);
        const std::vector<SheetSummary> sheets = summarise(copies.filePath(name));
        EXPECT_GE(sheets.size(), 2u) << qPrintable(name);
        EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), [](const SheetSummary &s) { return s.blank; }), 1)
            << qPrintable(name);
        EXPECT_TRUE(sheets.front().beyondA1B2) << qPrintable(name);
        EXPECT_TRUE(sheets.front().boldAtTop) << qPrintable(name);
    }
}

} // namespace
