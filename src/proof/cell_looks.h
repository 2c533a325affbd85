#pragma once

#include "proof/shown_texts.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include <QString>

#include <initializer_list>
#include <vector>

namespace tablornis {

// The look of a sheet's cell as the sheet shows it, in the office's own
// units: what Keep Cell Format carries over and its proof compares.
struct CellLook {
    QString font;
    double size = 0; // points
    double weight = 0; // 100 normal, 150 bold
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    qint32 colour = -1;     // of the text; -1 automatic
    qint32 background = -1; // -1 none
    qint32 borders[4] = {-1, -1, -1, -1}; // colour of the top, bottom, left, right line; -1 none
    qint32 horizontal = 0; // CellHoriJustify: 0 standard (numbers right, texts left), 1 left, 2 centre, 3 right, ...
    qint32 vertical = 0;   // CellVertJustify2: 0 standard (bottom), 1 top, 2 middle, 3 bottom, 4 justified
    bool wrapped = false;
};

// The looks of a block of a sheet, read in bulk: the office groups the
// block's cells by equal format, and each group is read in one call.
struct BlockLooks {
    SheetBlock block;
    std::vector<CellLook> looks; // one for each group of equal format
    // For each cell of the block, row by row over all its columns, its group in `looks`.
    std::vector<qint32> lookOf;

    const CellLook &at(qint32 row, qint32 column) const;
};

BlockLooks blockLooks(const css::uno::Reference<css::sheet::XSpreadsheet> &sheet, const SheetBlock &block);

// The vertical alignment that a look shows: 1 top, 2 middle, 3 bottom.
qint32 shownVertical(const CellLook &look);

// A property's value as an integer, an enumeration's included.
qint32 integerOf(const css::uno::Any &value);
// The colour of a border line, -1 for none.
qint32 borderColourOf(const css::uno::Any &value);
// The names, those of `then` after those of `first`.
css::uno::Sequence<rtl::OUString> propertyNames(std::initializer_list<const char *> first,
                                                std::initializer_list<const char *> then = {});

// The properties of a text's characters that a look holds, in this order,
// in a sheet's cells and a text document's alike.
inline constexpr std::initializer_list<const char *> characterProperties = {
    "CharFontName", "CharHeight", "CharWeight", "CharPosture", "CharUnderline", "CharStrikeout", "CharColor"};
// Takes the values of those properties, at the start of `values`.
void takeCharacters(CellLook &look, const css::uno::Sequence<css::uno::Any> &values);

} // namespace tablornis
