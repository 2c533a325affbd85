#pragma once

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QByteArray>
#include <QString>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace tablornis::testing {

// One sheet to write: its name and its cells as (address, text), e.g. {"C1", "x"}.
struct SheetData {
    QString name;
    std::vector<std::pair<QString, QString>> cells;
    bool hidden = false;
    std::vector<std::pair<QString, qint32>> backgrounds = {}; // (address, RGB colour)
    std::vector<std::vector<QString>> block = {};        // texts from A1 on, written at once
    std::vector<QString> merged = {};                    // ranges merged into one cell, e.g. "A1:H1"
    QString filteredOut = {}; // with a header row, a standard filter hides the rows whose column A holds this
    std::vector<std::pair<QString, QString>> formats = {}; // (address, number format code in English)
    std::vector<std::pair<QString, QString>> notes = {};   // (address, note)
    std::vector<qint32> hiddenRows = {};                   // counted from 0
    std::vector<qint32> hiddenColumns = {};
    // (range, cell property, value), e.g. {"B2:C3", "CharHeight", Any(8.0f)}: the cells' looks
    std::vector<std::tuple<QString, QString, css::uno::Any>> looks = {};
    std::vector<std::pair<qint32, qint32>> columnWidths = {}; // (column from 0, width in 1/100 mm)
};

// Writes a real spreadsheet through the office, in the format the file's
// suffix asks for (.ods, .xlsx, ...).
void writeWorkbook(const css::uno::Reference<css::uno::XComponentContext> &office, const QString &path,
                   const std::vector<SheetData> &sheets, const QString &password = {});

// Every sheet of a spreadsheet with the texts of its cells from A1 to the
// last used cell, as the sheet shows them.
struct SheetTexts {
    QString name;
    std::vector<std::vector<QString>> cells;
};
std::vector<SheetTexts> readWorkbook(const css::uno::Reference<css::uno::XComponentContext> &office, const QString &path);

// The cell texts of the first text table of a text document, row by row, and
// the count of its tables and of its pictures and embedded objects.
struct TextDocumentContent {
    std::vector<std::vector<QString>> firstTable;
    int tables = 0;
    int pictures = 0;
    QString bodyText;
    std::set<qint32> firstTableBackgrounds; // the cells' background colours, -1 for none
    int firstTableRows = 0;
    // Every table's count of rows and the texts of its first and last row.
    struct TableEnds {
        int rows = 0;
        std::vector<QString> first;
        std::vector<QString> last;
    };
    std::vector<TableEnds> tableEnds;
    int paragraphsBetweenTables = 0; // of the body, each between two of its tables
    std::vector<QByteArray> pictureDrawings; // in no particular order
};
TextDocumentContent readTextDocument(const css::uno::Reference<css::uno::XComponentContext> &office,
                                     const QString &path);

// One cell repeated over a billion rows: the office loads it for ever.
inline const QByteArray endlessRows = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="S">
<table:table-row table:number-rows-repeated="999999999"><table:table-cell table:number-columns-repeated="16384" office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)";

// A document opened hidden, for a test to look into and close.
css::uno::Reference<css::lang::XComponent> openDocument(const css::uno::Reference<css::uno::XComponentContext> &office,
                                                        const QString &path);

// A flat spreadsheet whose one sheet "Tall" holds texts in its first and its
// last row (1,048,576), `columns` wide: cheap to write and to load, and as
// large as a sheet can be.
QByteArray contentToTheLastRow(int columns);

// The first table of a text document.
css::uno::Reference<css::text::XTextTable> firstTableOf(const css::uno::Reference<css::lang::XComponent> &document);

// The documents the office holds open.
int openDocumentCount(const css::uno::Reference<css::uno::XComponentContext> &office);

} // namespace tablornis::testing
