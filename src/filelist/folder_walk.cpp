/*
 * Extends a folder list with every subfolder below it. Each level lists its folders' subfolders,
 * recurses on them and then appends them, so the list ends with each depth in order. Walk holds
 * the canonical paths already seen, seeded by run, so a link back up the tree is not followed.
 * Reading entries runs outside the Trap, and its failures reach level, which drops folders that
 * are missing or unreadable.
 */
#include "folder_walk.h"

#include "platform/path_helpers.h"
#include "filelist/file_admission.h"
#include "filelist/file_attributes.h"
#include "filelist/file_system_failure.h"
#include "filelist/folder_entries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tablornis {

namespace {

const QString location = QStringLiteral("Pellomir2021/08/31.AddFolder.GetSubDirectories2016");

// Hidden system folders and hidden system junctions are not entered.
constexpr int hiddenSystemFolder = attribute::directory | attribute::system | attribute::hidden;
constexpr int hiddenSystemJunction = hiddenSystemFolder | attribute::reparsePoint;

bool isEnterable(const QString &folder)
{
    if (IsRootFolder(folder))
        return true;
    const int value = FileAttributes(folder);
    // Only these exact attribute sets are refused; a folder carrying any further attribute bit has
    // a different value and is entered.
    return value != hiddenSystemFolder && value != hiddenSystemJunction;
}

void yieldToEventLoop()
{
    QCoreApplication::processEvents();
}

// Records a folder's real location; false when it was already there.
bool firstVisit(QSet<QString> &walked, const QString &folder)
{
    // canonicalFilePath resolves links and is empty for a path that does not exist, so such a
    // folder is always treated as new.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return true;
    if (walked.contains(real))
        return false;
    walked.insert(real);
    return true;
}

class Walk {
public:
    explicit Walk(ErrorReporter &errors) : m_errors(errors) {}

    void run(QStringList &folders, bool recurse)
    {
        for (const QString &folder : folders)
            firstVisit(m_walked, folder);
        level(folders, recurse);
    }

private:
    void level(QStringList &folders, bool recurse)
    {
        Trap t(m_errors, location);
        QStringList subs; // 104
        bool localTrap = false;
        // Calling removeOne on folders while iterating folders itself would invalidate the
        // range-for.
        const QStringList entries = folders; // the local trap removes from the list itself
        for (const QString &v : entries) { // 106
            try {
                listSubfolders(t, localTrap, v, subs);
            } catch (...) {
                // Only the local trap lets a failure through to here.
                forgetUnreadable(folders, v, std::current_exception());
            }
        }

        // The recursion appends deeper levels to subs itself, so the loop below appends level one,
        // then level two, and so on.
        if (recurse && !subs.isEmpty()) // 150
            t.step(150, [&] { level(subs, true); });
        for (const QString &w : subs) { // 152
            if (!FolderExists(w)) // 154
                continue;
            yieldToEventLoop(); // 156
            if (t.test(158, [&] { return isEnterable(w); }))
                t.step(160, [&] { folders.append(w); });
        }
    }

    void listSubfolders(Trap &t, bool &localTrap, const QString &v, QStringList &subs)
    {
        // Before the local trap is first armed, the general trap handles each step.
        const auto step = [&](int line, auto &&action) { localTrap ? action() : void(t.step(line, action)); };
        const auto test = [&](int line, auto &&condition) { return localTrap ? condition() : t.test(line, condition); };

        if (!FolderExists(v)) // 108
            return;
        // A path already at maxPathLength characters is skipped, since any subfolder path would
        // only be longer.
        if (v.size() >= maxPathLength) // 110
            return;
        step(112, [&] { yieldToEventLoop(); });
        if (!test(116, [&] { return isEnterable(v); }))
            return;
        // From here on, for the rest of this level, steps run directly, and a throw from
        // ReadFolderEntries or later leaves listSubfolders and reaches the catch in level.
        localTrap = true; // 116
        for (const FolderEntry &s : ReadFolderEntries(v)) { // 118
            if (!s.isFolder)
                continue;
            yieldToEventLoop(); // 120
            if (!s.representable || !IsWalkableSubfolderName(s.name)) // 122 to 130
                continue;
            const QString sub = v + s.name + QDir::separator();
            if (firstVisit(m_walked, sub)) // a link back to a folder already walked ends here
                subs.append(sub); // 132, 134
        }
    }

    static void forgetUnreadable(QStringList &folders, const QString &v, std::exception_ptr error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const FileSystemFailure &failure) {
            // Only missing and permission-denied folders leave the list; subfolders found before
            // the failure stay in subs.
            if (failure.permissionDenied() || failure.pathNotFound())
                folders.removeOne(v);
        } catch (...) {
            // Any other failure removes nothing.
        }
    }

    ErrorReporter &m_errors;
    QSet<QString> m_walked;
};

} // namespace

void GetSubDirectories2016(QStringList &folders, bool recurse, ErrorReporter &errors)
{
    Walk(errors).run(folders, recurse);
}

} // namespace tablornis
