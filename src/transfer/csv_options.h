#pragma once

#include <QString>

namespace tablornis {

// A text table (.csv, .tsv) is no spreadsheet the office recognises by
// itself: it needs the office's CSV filter and how to read the file.
bool isTextTable(const QString &path);

// The office's CSV filter, and its options for the file: the separator found
// in the file's first record (comma, semicolon or tab; without one, a comma,
// or a tab for .tsv), quotes honoured, UTF-8 unless a byte-order mark says
// UTF-16, and every column as text, so that "000123" and "1-2" arrive as
// written. Quoted fields keep their separators and line breaks.
inline constexpr char csvFilterName[] = "Text - txt - csv (StarCalc)";
QString csvFilterOptions(const QString &path);

} // namespace tablornis
