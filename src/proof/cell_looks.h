#pragma once

#include "proof/shown_texts.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include <QString>

#include <initializer_list>
#include <vector>

namespace tablornis {

// A border line as drawn: its style (BorderLineStyle), its whole width in
// 1/100 mm and its colour; no line has width 0.
struct Line {
    qint16 style = 0;
    qint32 width = 0;
    qint32 colour = 0;
    bool operator==(const Line &) const = default;
};

// The font of one script (Western, Asian, complex): each has its own.
struct ScriptFont {
    QString name;
    double size = 0;   // points
    double weight = 0; // 100 normal, 150 bold
    bool italic = false;
};

// The look of a sheet's cell as the sheet shows it, in the office's own
// units: what Keep Cell Format carries over and its proof compares.
struct CellLook {
    ScriptFont fonts[3]; // Western, Asian, complex
    bool underlined = false;
    bool struckOut = false;
    qint32 colour = -1;     // of the text; -1 automatic
    qint32 background = -1; // -1 none
    Line borders[4]; // the top, bottom, left, right line
    qint32 horizontal = 0; // CellHoriJustify: 0 standard (numbers right, texts left), 1 left, 2 centre, 3 right, ...
    qint32 vertical = 0;   // CellVertJustify2: 0 standard (bottom), 1 top, 2 middle, 3 bottom, 4 justified
    bool wrapped = false;
    bool conditional = false; // a conditional format may change what the sheet shows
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
// A border line as a property gives it (BorderLine or BorderLine2).
Line lineOf(const css::uno::Any &value);
// The names, those of `then` after those of `first`.
css::uno::Sequence<rtl::OUString> propertyNames(std::initializer_list<const char *> first,
                                                std::initializer_list<const char *> then = {});

// The properties of a text's characters that a look holds, in this order,
// in a sheet's cells and a text document's alike: the font of each script,
// then the lines and the colour.
inline constexpr std::initializer_list<const char *> characterProperties = {
    "CharFontName", "CharHeight", "CharWeight", "CharPosture",
    "CharFontNameAsian", "CharHeightAsian", "CharWeightAsian", "CharPostureAsian",
    "CharFontNameComplex", "CharHeightComplex", "CharWeightComplex", "CharPostureComplex",
    "CharUnderline", "CharStrikeout", "CharColor"};
constexpr int characterCount = 15;
// Takes the values of those properties, at the start of `values`. A value
// the office leaves void (a text of several fonts read as one) stays unset.
void takeCharacters(CellLook &look, const css::uno::Sequence<css::uno::Any> &values);

// The script of a character as the text document picks its font: 0 Western,
// 1 Asian, 2 complex; -1 for a character of no script of its own (spaces,
// digits, punctuation), which takes its neighbours'.
int scriptOf(char32_t character);

} // namespace tablornis
