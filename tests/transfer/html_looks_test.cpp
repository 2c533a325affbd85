#include "paste/html_looks.h"

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

CellLook look(const char *font, double size, qint32 vertical)
{
    CellLook result;
    result.fonts[0].name = QString::fromUtf8(font);
    result.fonts[0].size = size;
    result.vertical = vertical;
    return result;
}

// A block of three rows by three columns from B2, whose cells take the looks
// given row by row (an index into `looks`).
BlockLooks blockOf(std::vector<CellLook> looks, std::vector<qint32> lookOf)
{
    BlockLooks block;
    block.block = {1, 3, 1, 3};
    block.looks = std::move(looks);
    block.lookOf = std::move(lookOf);
    return block;
}

// The HTML as the office writes it for copied cells (LibreOffice 7.4), one
// row at a time, and what the rewrite makes of it.
struct HtmlCase {
    const char *what;
    std::vector<qint32> rows, columns;          // shown, of the sheet
    std::vector<css::table::CellRangeAddress> merged;
    const char *html;
    const char *expected;
};

TEST(HtmlWithLooks, EachCellGetsItsVerticalAlignmentAndAnExactSizeInPlaceOfTheOfficesStep)
{
    // Default cells (the sheet's Liberation Sans 10 pt, bottom), a DejaVu Serif 8 pt cell in the middle, and a 14 pt one at the top.
    const BlockLooks looks = blockOf({look("Liberation Sans", 10, 0), look("DejaVu Serif", 8, 2), look("Liberation Sans", 14, 1)},
                                     {0, 1, 2, 0, 0, 0, 2, 1, 0});
    const HtmlCase cases[] = {
        {"a default cell: its font and size are the document's defaults, its bottom alignment stands nowhere",
         {1}, {1}, {},
         "<tr>\n\t\t<td height=\"17\" align=\"left\">plain</td>\n\t</tr>",
         "<tr>\n\t\t<td height=\"17\" align=\"left\" valign=\"bottom\">plain</td>\n\t</tr>"},
        {"a cell's own font and step size, a border in a style, the office's unquoted valign",
         {1}, {1, 2, 3}, {},
         "<tr><td align=\"left\">a</td><td style=\"border-bottom: 1px solid #0000ff\" align=\"left\" valign=middle>"
         "<font face=\"DejaVu Serif\" size=1>small</font></td><td align=\"center\" valign=top><i><font size=4>big</font></i></td></tr>",
         "<tr><td align=\"left\" valign=\"bottom\">a</td>"
         "<td align=\"left\" valign=\"middle\" style=\"font-size:8pt\">"
         "<font face=\"DejaVu Serif\">small</font></td>"
         "<td align=\"center\" valign=\"top\" style=\"font-size:14pt\"><i><font>big</font></i></td></tr>"},
        {"a hidden row and a hidden column: the cells are the shown ones",
         {1, 3}, {1, 3}, {},
         "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>",
         "<tr><td valign=\"bottom\">a</td><td valign=\"top\" style=\"font-size:14pt\">b</td></tr>"
         "<tr><td valign=\"top\" style=\"font-size:14pt\">c</td><td valign=\"bottom\">d</td></tr>"},
        {"a merged area B2:C3: the cells it covers have no cell of their own",
         {1, 2}, {1, 2, 3}, {{0, 1, 1, 2, 2}},
         "<tr><td colspan=2 rowspan=2>m</td><td>x</td></tr><tr><td>y</td></tr>",
         "<tr><td colspan=2 rowspan=2 valign=\"bottom\">m</td><td valign=\"top\" style=\"font-size:14pt\">x</td></tr>"
         "<tr><td valign=\"bottom\">y</td></tr>"},
        {"markup characters in a text are no tag",
         {1}, {1}, {},
         "<tr><td>&lt;font size=1&gt;</td></tr>",
         "<tr><td valign=\"bottom\">&lt;font size=1&gt;</td></tr>"},
    };
    for (const HtmlCase &each : cases) {
        ShownBlock shown{each.rows, each.columns, each.merged, {}, {}};
        EXPECT_EQ(htmlWithLooks(each.html, shown, looks, 10).toStdString(), each.expected) << each.what;
    }
    // A size of the default's step (11 pt in 10 pt), and one between the steps with a colour in the same tag.
    const BlockLooks eleven = blockOf({look("Liberation Sans", 11, 0)}, std::vector<qint32>(9, 0));
    EXPECT_EQ(htmlWithLooks("<tr><td>a</td></tr>", ShownBlock{{1}, {1}, {}, {}, {}}, eleven, 10),
              QByteArray("<tr><td valign=\"bottom\" style=\"font-size:11pt\">a</td></tr>"));
    const BlockLooks between = blockOf({look("Liberation Sans", 10.5, 3)}, std::vector<qint32>(9, 0));
    EXPECT_EQ(htmlWithLooks("<tr><td><font size=2 color=\"#FF0000\">a</font></td></tr>", ShownBlock{{1}, {1}, {}, {}, {}}, between, 10),
              QByteArray("<tr><td valign=\"bottom\" style=\"font-size:10.5pt\"><font color=\"#FF0000\">a</font></td></tr>"));
}

} // namespace
