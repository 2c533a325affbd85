#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace tablornis {

// Where the office is and how one private headless instance of it is reached.
struct OfficeSetup {
    QString soffice;      // empty when no office was found
    QString pipeName;
    QString profileDir;   // the private user installation, made when the office starts, removed when it ends
    QString templateDir;  // a prepared user installation that profileDir is copied from; empty: none
    QString logFile;      // where the office's own messages go; empty: nowhere
    std::chrono::milliseconds connectBound{30000};
    // An office that has taken the connection answers within milliseconds;
    // one that has not after this hangs (in its own crash handler, say).
    std::chrono::milliseconds answerBound{15000};
    std::chrono::milliseconds endBound{5000}; // for an end in order, before the office is killed
    qint64 memoryLimitBytes = 0; // address-space bound of the started office, 0 = none
    // Folders the office may read and write besides its own. None for a
    // conversion, whose files are handed to it; tools that make and read
    // workbooks with the office name theirs.
    QStringList sharedFolders;

    // A new private office for this running copy of the program: its own
    // pipe and profile, copied from a prepared one under the user's cache
    // folder, or from the one $TABLORNIS_OFFICE_PROFILE names (made when an
    // image was built). Each call gives another office ($TABLORNIS_SOFFICE overrides the
    // search). Its memory is bounded by officeMemoryBound(offices).
    static OfficeSetup forThisCopy(int offices = 1);
};

QString findSoffice();

// The memory bound of each of `offices` offices on a machine of `machineBytes`:
// half the machine for one, and together never more than three quarters of it,
// so that the offices of one run cannot ask for more than the machine has.
qint64 memoryShare(qint64 machineBytes, int offices);
// The least address-space bound in which an office starts and converts a
// small workbook (it maps some 400 MB before it does any work).
inline constexpr qint64 officeAddressSpace = 512LL * 1024 * 1024;
// The bound each of `offices` offices of this process gets:
// $TABLORNIS_OFFICE_MEMORY_MB, or their share of the memory this process may
// use (the machine's, or its control group's limit when smaller).
qint64 officeMemoryBound(int offices);

// The folder the offices' profiles and log live in: the user's cache folder,
// or a temporary folder of this process when that cannot be made or written.
struct OfficeCache {
    QString folder;  // empty when not even a temporary folder could be had
    QString problem; // why the user's cache folder is not used; empty when it is
};
const OfficeCache &officeCache();
// As the process leaves, without its static objects' end: removes the
// temporary cache folder, if one serves.
void removeTemporaryCache();

// Where the offices' own messages go.
QString officeLogFile(const QString &cacheFolder);

} // namespace tablornis
