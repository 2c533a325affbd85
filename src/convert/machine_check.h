#pragma once

#include <QString>

namespace tablornis {

class OfficeProcess;

// Why this machine cannot convert at the moment, or empty: asked after a
// file failed, it tells a fault of the machine (an office that cannot be
// started, an output folder that takes no file, a full disk) from one of
// the file, where another machine would do no better. outputRoot is the
// folder given for every document, empty when they go beside their sources
// (a source folder that takes no file costs its files only); documentFolder
// is where the file's documents go. Starts the office when it does not run,
// as the next file would.
QString machineProblem(OfficeProcess &office, const QString &outputRoot, const QString &documentFolder);

} // namespace tablornis
