#pragma once

#include <QStringList>

namespace tablornis {

// The extensions of every file the office opens as a spreadsheet: the Calc
// formats first, then the others.
const QStringList &spreadsheetExtensions();

// The open-file dialog's filter: all spreadsheets first, then each kind, then all files.
QString spreadsheetFilter();

// The wildcard patterns for the extension text of a folder add (or --ext):
// "ods" gives "*.ods", taken as typed; a list "ods,xlsx" gives one pattern for
// each of its items; "*" stands for every spreadsheet kind.
QStringList extensionPatterns(const QString &text);

} // namespace tablornis
