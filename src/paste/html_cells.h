#pragma once

#include <com/sun/star/lang/XComponent.hpp>

#include <QByteArray>
#include <QString>

#include <vector>

namespace tablornis {

// The HTML that the office writes for copied cells, made to say what the
// sheet shows before the text document reads it.
//
// It gives each number its value and number format (`sdval`, `sdnum`); the
// text document's import formats that value again with its own formatter,
// which shows General numbers with two decimals and error values as 0. It
// also carries the cells' notes as text, and white space in HTML collapses.

// Characters the rewritten HTML carries in place of the white space that the
// import would collapse or drop: code points of Unicode's private use area,
// which no sheet is expected to hold (a sheet that does keeps its white space
// as the import leaves it, and the proof tells).
constexpr char16_t spaceMark = 0xE020;
constexpr char16_t tabMark = 0xE009;
// After a cell's closing line break, which the import drops at a cell's end.
constexpr char16_t endMark = 0xE00A;

// Where the office's HTML opens and closes a table cell.
inline const QByteArray htmlCellStart = QByteArrayLiteral("<td");
inline const QByteArray htmlCellEnd = QByteArrayLiteral("</td>");

// The end of a tag that starts at `from`: its '>' outside quoted values; -1 when it does not end.
qsizetype tagEnd(const QByteArray &html, qsizetype from);

// The cells' HTML without values, number formats and notes, with the white
// space of texts that the import would lose carried as marks. Given
// `shownTexts`, the texts of the HTML's cells in their order as the sheet
// shows them, a text's closing line break is kept too (the office writes an
// empty cell as a line break alone).
QByteArray htmlAsShown(const QByteArray &html, const std::vector<QString> &shownTexts = {});

// Turns the marks of `htmlAsShown` back into white space, in the whole text
// document, keeping each text's look.
void restoreMarkedSpace(const css::uno::Reference<css::lang::XComponent> &writer);

} // namespace tablornis
