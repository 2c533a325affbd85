# Sourced by the bench scripts. make_sheet ROWS FILE: a flat OpenDocument
# spreadsheet whose one sheet "Data" holds ROWS x 10 text cells; with
# PASTE_LOOKS=1 the cells cycle through six looks (grounds, colours, fonts,
# sizes, underline, borders, alignments, strike-through).
make_sheet() {
    local rows=$1 file=$2 looks=${PASTE_LOOKS:-0}
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
        if [ "$looks" = 1 ]; then
            echo '<office:automatic-styles>'
            echo '<style:style style:name="L1" style:family="table-cell"><style:table-cell-properties fo:background-color="#000080"/><style:text-properties fo:font-weight="bold" fo:color="#ffffff"/></style:style>'
            echo '<style:style style:name="L2" style:family="table-cell"><style:text-properties fo:font-style="italic" fo:color="#c00000"/></style:style>'
            echo '<style:style style:name="L3" style:family="table-cell"><style:text-properties style:font-name="DejaVu Serif" fo:font-family="&apos;DejaVu Serif&apos;" fo:font-size="14pt"/></style:style>'
            echo '<style:style style:name="L4" style:family="table-cell"><style:table-cell-properties style:vertical-align="top"/><style:text-properties fo:font-size="8pt" style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>'
            echo '<style:style style:name="L5" style:family="table-cell"><style:table-cell-properties fo:border="0.74pt solid #000000" fo:background-color="#ffff00"/></style:style>'
            echo '<style:style style:name="L6" style:family="table-cell"><style:table-cell-properties style:vertical-align="middle"/><style:paragraph-properties fo:text-align="center"/><style:text-properties style:text-line-through-style="solid"/></style:style>'
            echo '</office:automatic-styles>'
        fi
        echo '<office:body><office:spreadsheet><table:table table:name="Data">'
        awk -v rows="$rows" -v looks="$looks" 'BEGIN { for (r = 1; r <= rows; r++) { printf "<table:table-row>"; for (c = 1; c <= 10; c++) { style = (r + c) % 7; printf "<table:table-cell%s office:value-type=\"string\"><text:p>r%dc%d</text:p></table:table-cell>", (looks == 1 && style > 0) ? " table:style-name=\"L" style "\"" : "", r, c } print "</table:table-row>" } }'
        echo '</table:table></office:spreadsheet></office:body></office:document>'
    } > "$file"
}
