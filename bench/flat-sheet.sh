# Sourced by the bench scripts. make_sheet ROWS FILE: a flat OpenDocument
# spreadsheet whose one sheet "Data" holds ROWS x 10 text cells.
make_sheet() {
    local rows=$1 file=$2
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet><table:table table:name="Data">'
        awk -v rows="$rows" 'BEGIN { for (r = 1; r <= rows; r++) { printf "<table:table-row>"; for (c = 1; c <= 10; c++) printf "<table:table-cell office:value-type=\"string\"><text:p>r%dc%d</text:p></table:table-cell>", r, c; print "</table:table-row>" } }'
        echo '</table:table></office:spreadsheet></office:body></office:document>'
    } > "$file"
}
