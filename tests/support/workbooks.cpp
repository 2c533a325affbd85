/*
 * Drives the office over UNO to create and inspect documents for tests. Each function opens its
 * document hidden through load, reaches it through interfaces queried with UNO_QUERY_THROW (a
 * missing interface throws), and closes it before returning. openDocument is the exception: the
 * caller keeps what it returns. writeWorkbook fills a new spreadsheet from SheetData in a fixed
 * order and stores it with a filter picked by the file suffix. readWorkbook and readTextDocument
 * reduce a loaded document to plain Qt values. contentToTheLastRow only builds bytes and writes no
 * file.
 */
#include "workbooks.h"

#include "platform/failure.h"
#include "office/document_calls.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/FilterOperator.hpp>
#include <com/sun/star/sheet/TableFilterField.hpp>
#include <com/sun/star/sheet/XSheetFilterable.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextEmbeddedObjectsSupplier.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XSheetAnnotationsSupplier.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <map>

namespace tablornis::testing {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

css::beans::PropertyValue property(const char *name, const css::uno::Any &value)
{
    css::beans::PropertyValue result;
    result.Name = rtl::OUString::createFromAscii(name);
    result.Value = value;
    return result;
}

// Made absolute first, so a relative path resolves against the current directory before it becomes
// a file URL.
rtl::OUString urlOf(const QString &path)
{
    return toOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// The office's filter for the file's suffix, and its options (a text table's
// separator, quote and character set).
std::pair<rtl::OUString, rtl::OUString> filterFor(const QString &path)
{
    // Keyed by the lower-cased suffix. The csv and tsv entries differ only in the first token of
    // their options, 44 versus 9.
    static const std::map<QString, std::pair<rtl::OUString, rtl::OUString>> filters{
        {"xlsx", {"Calc MS Excel 2007 XML", {}}},
        {"xlsm", {"Calc MS Excel 2007 VBA XML", {}}},
        {"xls", {"MS Excel 97", {}}},
        {"fods", {"OpenDocument Spreadsheet Flat XML", {}}},
        {"csv", {"Text - txt - csv (StarCalc)", "44,34,76,1"}},
        {"tsv", {"Text - txt - csv (StarCalc)", "9,34,76,1"}},
        {"ots", {"calc8_template", {}}}};
    const auto found = filters.find(QFileInfo(path).suffix().toLower());
    // Any other suffix, including "ods" or none at all, falls back to "calc8".
    return found == filters.end() ? std::pair<rtl::OUString, rtl::OUString>{"calc8", {}} : found->second;
}

// "_blank" opens the document in a new frame, and Hidden keeps it without a window. A null result
// becomes a Failure naming the URL; exceptions from the call pass through.
Reference<css::lang::XComponent> load(const Reference<css::uno::XComponentContext> &office, const rtl::OUString &url)
{
    const auto desktop = css::frame::Desktop::create(office);
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0] = property("Hidden", css::uno::Any(true));
    auto document = desktop->loadComponentFromURL(url, "_blank", 0, args);
    if (!document.is())
        throw Failure(QStringLiteral("cannot open ") + toQString(url));
    return document;
}

// Throws if the component does not support XCloseable.
void close(const Reference<css::lang::XComponent> &document)
{
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
}

} // namespace

void writeWorkbook(const Reference<css::uno::XComponentContext> &office, const QString &path,
                   const std::vector<SheetData> &sheets, const QString &password)
{
    // Starts from a new, empty spreadsheet document rather than a file.
    const auto document = load(office, "private:factory/scalc");
    const auto spreadsheets = Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets();
    const Reference<css::container::XIndexAccess> byIndex(spreadsheets, UNO_QUERY_THROW);
    // The sheets already in the new document are reused by index. A sheet named new<i> is inserted
    // at i only when index i is past the end and is renamed just after. For example, three
    // SheetData in a one-sheet document insert new1 and new2. Sheets beyond sheets.size() are
    // kept.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (static_cast<sal_Int32>(i) >= byIndex->getCount())
            spreadsheets->insertNewByName(toOUString(QStringLiteral("new%1").arg(i)), static_cast<sal_Int16>(i));
        const Reference<css::sheet::XSpreadsheet> sheet(byIndex->getByIndex(static_cast<sal_Int32>(i)), UNO_QUERY_THROW);
        Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->setName(toOUString(sheets[i].name));
        const Reference<css::table::XCellRange> cells(sheet, UNO_QUERY_THROW);
        // The block first: single cells may stand in it.
        if (const auto &block = sheets[i].block; !block.empty()) {
            css::uno::Sequence<css::uno::Sequence<css::uno::Any>> rows(static_cast<sal_Int32>(block.size()));
            for (std::size_t row = 0; row < block.size(); ++row) {
                css::uno::Sequence<css::uno::Any> line(static_cast<sal_Int32>(block[row].size()));
                for (std::size_t column = 0; column < block[row].size(); ++column)
                    line.getArray()[column] = css::uno::Any(toOUString(block[row][column]));
                rows.getArray()[row] = line;
            }
            const auto area = cells->getCellRangeByPosition(0, 0, static_cast<sal_Int32>(block.front().size()) - 1,
                                                            static_cast<sal_Int32>(block.size()) - 1);
            Reference<css::sheet::XCellRangeData>(area, UNO_QUERY_THROW)->setDataArray(rows);
        }
        for (const auto &[address, text] : sheets[i].cells) {
            const auto cell = cells->getCellRangeByName(toOUString(address))->getCellByPosition(0, 0);
            bool isNumber = false;
            const double number = text.toDouble(&isNumber);
            if (isNumber)
                cell->setValue(number);
            else
                cell->setFormula(toOUString(text));
        }
        // The address may name a range; the colour then covers every cell in it.
        for (const auto &[address, colour] : sheets[i].backgrounds)
            Reference<css::beans::XPropertySet>(cells->getCellRangeByName(toOUString(address)), UNO_QUERY_THROW)
                ->setPropertyValue("CellBackColor", css::uno::Any(colour));
        // The code is looked up in the en-US formats first, and a new format is added only when it
        // is missing, so each code exists once.
        for (const auto &[address, code] : sheets[i].formats) {
            const auto formats = Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)->getNumberFormats();
            const css::lang::Locale english("en", "US", {});
            sal_Int32 key = formats->queryKey(toOUString(code), english, false);
            if (key < 0)
                key = formats->addNew(toOUString(code), english);
            Reference<css::beans::XPropertySet>(cells->getCellRangeByName(toOUString(address)), UNO_QUERY_THROW)
                ->setPropertyValue("NumberFormat", css::uno::Any(key));
        }
        // A note goes on the top-left cell of the address given.
        for (const auto &[address, note] : sheets[i].notes) {
            const auto cell = Reference<css::sheet::XCellAddressable>(cells->getCellRangeByName(toOUString(address))->getCellByPosition(0, 0),
                                                                      UNO_QUERY_THROW);
            Reference<css::sheet::XSheetAnnotationsSupplier>(sheet, UNO_QUERY_THROW)
                ->getAnnotations()
                ->insertNew(cell->getCellAddress(), toOUString(note));
        }
        // Any property name and value can be set on any range, for settings with no field of their
        // own.
        for (const auto &[range, name, value] : sheets[i].looks)
            Reference<css::beans::XPropertySet>(cells->getCellRangeByName(toOUString(range)), UNO_QUERY_THROW)
                ->setPropertyValue(toOUString(name), value);
        // Width is set in the office's unit of 1/100 mm. Row and column indexes are zero-based.
        const Reference<css::table::XColumnRowRange> lines(sheet, UNO_QUERY_THROW);
        for (const auto &[column, width] : sheets[i].columnWidths)
            Reference<css::beans::XPropertySet>(lines->getColumns()->getByIndex(column), UNO_QUERY_THROW)
                ->setPropertyValue("Width", css::uno::Any(width));
        for (const qint32 row : sheets[i].hiddenRows)
            Reference<css::beans::XPropertySet>(lines->getRows()->getByIndex(row), UNO_QUERY_THROW)
                ->setPropertyValue("IsVisible", css::uno::Any(false));
        for (const qint32 column : sheets[i].hiddenColumns)
            Reference<css::beans::XPropertySet>(lines->getColumns()->getByIndex(column), UNO_QUERY_THROW)
                ->setPropertyValue("IsVisible", css::uno::Any(false));
        // merge(true) joins the whole range into one cell.
        for (const QString &range : sheets[i].merged)
            Reference<css::util::XMergeable>(cells->getCellRangeByName(toOUString(range)), UNO_QUERY_THROW)->merge(true);
        // The cursor grows from the sheet to the end of its used area. The filter keeps rows whose
        // first column is not equal to filteredOut, and ContainsHeader spares the first row. With
        // rows "head", "a", "b" and filteredOut "a", only the "a" row is hidden.
        if (!sheets[i].filteredOut.isEmpty()) {
            const auto cursor = sheet->createCursor();
            Reference<css::sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(true);
            const Reference<css::sheet::XSheetFilterable> filterable(cursor, UNO_QUERY_THROW);
            const auto descriptor = filterable->createFilterDescriptor(true);
            css::sheet::TableFilterField field;
            field.Field = 0;
            field.Operator = css::sheet::FilterOperator_NOT_EQUAL;
            field.StringValue = toOUString(sheets[i].filteredOut);
            descriptor->setFilterFields(css::uno::Sequence<css::sheet::TableFilterField>(&field, 1));
            Reference<css::beans::XPropertySet>(descriptor, UNO_QUERY_THROW)->setPropertyValue("ContainsHeader", css::uno::Any(true));
            filterable->filter(descriptor);
        }
    }
    // Hidden last: the office keeps at least one sheet shown.
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].hidden)
            Reference<css::beans::XPropertySet>(byIndex->getByIndex(static_cast<sal_Int32>(i)), UNO_QUERY_THROW)
                ->setPropertyValue("IsVisible", css::uno::Any(false));
    // The filter is picked from the path's suffix.
    const auto [filter, filterOptions] = filterFor(path);
    std::vector<css::beans::PropertyValue> storeArgs{property("FilterName", css::uno::Any(filter)),
                                                     property("Overwrite", css::uno::Any(true))};
    // Only the csv and tsv filters carry options.
    if (!filterOptions.isEmpty())
        storeArgs.push_back(property("FilterOptions", css::uno::Any(filterOptions)));
    // The "Calc MS Excel 2007" prefix covers both the xlsx and the xlsm filters. Every other
    // filter takes a plain Password.
    if (!password.isEmpty() && filter.startsWith("Calc MS Excel 2007")) {
        // The office's OOXML export encrypts with the password given as its encryption data.
        const css::beans::NamedValue key[] = {{"OOXPassword", css::uno::Any(toOUString(password))},
                                              {"CryptoType", css::uno::Any(rtl::OUString("Standard"))}};
        storeArgs.push_back(property("EncryptionData", css::uno::Any(css::uno::Sequence<css::beans::NamedValue>(key, 2))));
    } else if (!password.isEmpty()) {
        storeArgs.push_back(property("Password", css::uno::Any(toOUString(password))));
    }
    // storeToURL writes a copy and leaves the open document as it is, which is then closed.
    Reference<css::frame::XStorable>(document, UNO_QUERY_THROW)
        ->storeToURL(urlOf(path), css::uno::Sequence<css::beans::PropertyValue>(storeArgs.data(),
                                                                                 static_cast<sal_Int32>(storeArgs.size())));
    close(document);
}

// Each sheet is read from A1 to the end of its used area. Every cell is read as the text it shows,
// so numbers come back formatted.
std::vector<SheetTexts> readWorkbook(const Reference<css::uno::XComponentContext> &office, const QString &path)
{
    const auto document = load(office, urlOf(path));
    const Reference<css::container::XIndexAccess> sheets(
        Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
    std::vector<SheetTexts> result;
    for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
        const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
        const auto cursor = sheet->createCursor();
        // With false the cursor moves to the last used cell, so EndRow and EndColumn give the
        // extent. A used area reaching C2 gives 2 rows of 3 texts.
        Reference<css::sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
        const auto end = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        SheetTexts texts{toQString(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName()), {}};
        for (sal_Int32 row = 0; row <= end.EndRow; ++row) {
            std::vector<QString> line;
            for (sal_Int32 column = 0; column <= end.EndColumn; ++column) {
                const Reference<css::text::XText> cell(sheet->getCellByPosition(column, row), UNO_QUERY_THROW);
                line.push_back(toQString(cell->getString()));
            }
            texts.cells.push_back(line);
        }
        result.push_back(texts);
    }
    close(document);
    return result;
}

// Fills TextDocumentContent from one document. The first table gets full detail, every table gets
// its size and end rows, and the body gets paragraph counts and pictures.
TextDocumentContent readTextDocument(const Reference<css::uno::XComponentContext> &office, const QString &path)
{
    const auto document = load(office, urlOf(path));
    TextDocumentContent content;
    content.bodyText = toQString(Reference<css::text::XTextDocument>(document, UNO_QUERY_THROW)->getText()->getString());
    const auto tables = Reference<css::text::XTextTablesSupplier>(document, UNO_QUERY_THROW)->getTextTables();
    const Reference<css::container::XIndexAccess> tableList(tables, UNO_QUERY_THROW);
    content.tables = tableList->getCount();
    if (content.tables > 0) {
        const Reference<css::text::XTextTable> table(tableList->getByIndex(0), UNO_QUERY_THROW);
        const Reference<css::table::XCellRange> cells(table, UNO_QUERY_THROW);
        const sal_Int32 rows = table->getRows()->getCount();
        const sal_Int32 columns = table->getColumns()->getCount();
        content.firstTableRows = rows;
        // At most 50 rows of the first table are read, while firstTableRows keeps the full count.
        // The set collects each distinct BackColor among the cells read.
        for (sal_Int32 row = 0; row < rows && row < 50; ++row) {
            std::vector<QString> line;
            for (sal_Int32 column = 0; column < columns; ++column) {
                const auto cell = cells->getCellByPosition(column, row);
                line.push_back(toQString(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString()));
                content.firstTableBackgrounds.insert(
                    Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue("BackColor").get<sal_Int32>());
            }
            content.firstTable.push_back(line);
        }
    }
    for (sal_Int32 i = 0; i < content.tables; ++i) {
        const Reference<css::text::XTextTable> table(tableList->getByIndex(i), UNO_QUERY_THROW);
        const Reference<css::table::XCellRange> cells(table, UNO_QUERY_THROW);
        // Reads columns until getCellByPosition throws IndexOutOfBoundsException. A row of a
        // different width, from merged or split cells, therefore yields its own length.
        const auto rowTexts = [&](sal_Int32 row) {
            std::vector<QString> line;
            try {
                for (sal_Int32 column = 0;; ++column)
                    line.push_back(toQString(
                        Reference<css::text::XText>(cells->getCellByPosition(column, row), UNO_QUERY_THROW)->getString()));
            } catch (const css::lang::IndexOutOfBoundsException &) {
            }
            return line;
        };
        const sal_Int32 rows = table->getRows()->getCount();
        // Each entry holds the table's row count with the texts of its first and last rows.
        content.tableEnds.push_back({rows, rowTexts(0), rowTexts(rows - 1)});
    }
    const auto body = Reference<css::container::XEnumerationAccess>(
                          Reference<css::text::XTextDocument>(document, UNO_QUERY_THROW)->getText(), UNO_QUERY_THROW)
                          ->createEnumeration();
    // Only paragraphs lying between two tables count; text before the first table or after the
    // last does not. max keeps the initial -1 out of the sum. The body P T P P T P adds 2.
    int sinceTable = -1; // paragraphs since the last table, none seen yet
    while (body->hasMoreElements()) {
        if (Reference<css::text::XTextTable>(body->nextElement(), css::uno::UNO_QUERY).is()) {
            content.paragraphsBetweenTables += std::max(0, sinceTable);
            sinceTable = 0;
        } else if (sinceTable >= 0) {
            ++sinceTable;
        }
    }
    // Each graphic object's Graphic is turned into a drawing by pictureDrawing, in index order.
    const auto graphics = Reference<css::text::XTextGraphicObjectsSupplier>(document, UNO_QUERY_THROW)->getGraphicObjects();
    const Reference<css::container::XIndexAccess> pictureList(graphics, UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < pictureList->getCount(); ++i) {
        const Reference<css::beans::XPropertySet> properties(pictureList->getByIndex(i), UNO_QUERY_THROW);
        content.pictureDrawings.push_back(
            pictureDrawing(office, properties->getPropertyValue("Graphic").get<Reference<css::graphic::XGraphic>>()));
    }
    const auto embedded = Reference<css::text::XTextEmbeddedObjectsSupplier>(document, UNO_QUERY_THROW)->getEmbeddedObjects();
    // Counts graphic objects and embedded objects together, by the names each supplier lists.
    content.pictures = graphics->getElementNames().getLength() + embedded->getElementNames().getLength();
    close(document);
    return content;
}

// Unlike the readers, this leaves the document open; the caller must close it.
Reference<css::lang::XComponent> openDocument(const Reference<css::uno::XComponentContext> &office, const QString &path)
{
    return load(office, urlOf(path));
}

// getByIndex(0) throws when the document has no table.
Reference<css::text::XTextTable> firstTableOf(const Reference<css::lang::XComponent> &document)
{
    const Reference<css::container::XIndexAccess> tables(
        Reference<css::text::XTextTablesSupplier>(document, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW);
    return Reference<css::text::XTextTable>(tables->getByIndex(0), UNO_QUERY_THROW);
}

// Counts every component the office's desktop holds, of any kind, by stepping through the
// enumeration.
int openDocumentCount(const Reference<css::uno::XComponentContext> &office)
{
    const auto documents = css::frame::Desktop::create(office)->getComponents()->createEnumeration();
    int count = 0;
    for (; documents->hasMoreElements(); documents->nextElement())
        ++count;
    return count;
}

// Returns flat OpenDocument bytes for one sheet "Tall": a row "top", then 1048574 repeated empty
// rows, then a row "bottom", 1048576 rows in all. Each text row repeats one cell across `columns`
// columns, so 3 puts "top" in A1:C1.
QByteArray contentToTheLastRow(int columns)
{
    const auto row = [&](const char *text) {
        return QByteArray("<table:table-row><table:table-cell table:number-columns-repeated=\"") + QByteArray::number(columns)
            + "\" office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell></table:table-row>\n";
    };
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Tall">
)" + row("top")
        + "<table:table-row table:number-rows-repeated=\"1048574\"><table:table-cell/></table:table-row>\n" + row("bottom")
        + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

} // namespace tablornis::testing
