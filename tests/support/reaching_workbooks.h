#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tablornis::testing {

struct ReachingWorkbooks {
    QStringList linking;  // pictures, sheets, areas and objects linked from the web and from files
    QStringList fetching; // formulas that fetch from the web or read files, with their stored results
    // Each fetching file's one sheet "S" as its stored results show it.
    std::map<QString, std::vector<std::vector<QString>>> fetchingShows;
};

// Writes by hand, in the folder, workbooks that link to http://127.0.0.1:<port>/...
// and to the files "secret.*" and "object.ods" beside them (which it writes
// too): linked images in cells, on the sheet, in groups of shapes, in a
// header and in an .xlsx drawing; sheet, area and OLE links (the object's
// file is "object.ods"); external
// references, DDE, WEBSERVICE and FILTERXML with the results the files
// stored. Returns the names of those written.
ReachingWorkbooks writeReachingWorkbooks(const QString &folder, int port);
// What each of the files the workbooks name beside them holds.
inline const QString secretText = QStringLiteral("not to be read");
// The files the workbooks name beside them.
QStringList secretFiles(const QString &folder);

} // namespace tablornis::testing
