#pragma once

#include "convert/sheet_blocks.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QByteArray>

#include <functional>

namespace tablornis {

// What the office's copy of cells carries, made to say what the sheet shows
// before the text document reads it.
//
// The HTML that the office writes for copied cells gives each number its
// value and number format (`sdval`, `sdnum`); the text document's import
// formats that value again with its own formatter, which shows General
// numbers with two decimals and error values as 0. The HTML also carries the
// cells' notes as text, and white space in HTML collapses. So the copy is
// taken from the office's clipboard, rewritten and put back.

// Characters the rewritten HTML carries in place of the white space that the
// import would collapse or drop: code points of Unicode's private use area,
// which no sheet is expected to hold (a sheet that does keeps its white space
// as the import leaves it, and the proof tells).
constexpr char16_t spaceMark = 0xE020;
constexpr char16_t tabMark = 0xE009;

// The cells' HTML without values, number formats and notes, with the white
// space of texts that the import would lose carried as marks.
QByteArray htmlAsShown(const QByteArray &html);

// The RTF that the office writes for copied cells carries what the sheet
// does not show: hidden rows (of height 0), hidden columns (of width 0) and
// the texts of cells that a merged area covers below its first row. This is
// the RTF without them; `covered` tells, by the shown row (counted among the
// rows the RTF keeps) and the column of the copy, the cells to empty.
QByteArray rtfAsShown(const QByteArray &rtf, const std::function<bool(std::size_t row, std::size_t column)> &covered);

// Puts the copy of `block` of `sheet` on the office's clipboard back as the
// sheet shows it, in the flavour that `format` (HTML or RTF) pastes, alone;
// the next copy replaces it.
void copyAsShown(const css::uno::Reference<css::uno::XComponentContext> &context, int format,
                 const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block);

// Empties the office's clipboard: a rewritten copy lives in this process,
// and the office need not hold on to it once it is pasted.
void forgetCopy(const css::uno::Reference<css::uno::XComponentContext> &context);

// Turns the marks of `htmlAsShown` back into white space, in the whole text
// document, keeping each text's look.
void restoreMarkedSpace(const css::uno::Reference<css::lang::XComponent> &writer);

} // namespace tablornis
