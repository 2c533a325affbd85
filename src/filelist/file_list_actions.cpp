/*
 * Holds the handlers of the list's fill and clear buttons. Each handler runs its actions as
 * numbered steps of a Trap that names the handler in its reports. "Add All" keeps the chosen
 * extension and folder in the settings under "Extension" and "LastFolder". It marks the window
 * busy while it walks the folder, and clearing is refused while the window is busy.
 */
#include "file_list_actions.h"

#include "platform/app_title.h"
#include "filelist/folder_files.h"
#include "filelist/folder_walk.h"
#include "filelist/spreadsheet_kinds.h"

#include <QDir>

namespace tablornis {

namespace {

// For example, "PushButton1_Click" is appended to the fixed prefix to form the report location.
QString location(const char *handler)
{
    return QStringLiteral("Quenlora2021/08/31.Form1.") + QLatin1String(handler);
}

const QString addFilesTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString tooManyFilesMessage =
    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
const QString extensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all spreadsheets: ods, ots, sxc, stc, xlsx, xlsm, xls, fods, csv and tsv; "
    "txt for all txt files, doc for all doc files, ods,xlsx for both, etc.)");
const QString pickFolderTitle = QStringLiteral("Please select folder:");

} // namespace

FileListActions::FileListActions(FileListView &list, const WindowServices &services) : m_list(list), m_services(services)
{
}

void FileListActions::PushButton1_Click()
{
    Trap t(m_services.errors, location("PushButton1_Click"));
    OpenFilesRequest request;
    t.step(108, [&] { request.title = addFilesTitle; });
    t.step(110, [&] { request.filter = spreadsheetFilter(); });
    OpenFilesResult result;
    t.step(112, [&] { result = m_services.prompts.openFiles(request); });
    // The chosen names must fit the dialog's buffer; nothing is added when they do not.
    if (result.tooManyFiles || result.fileName.size() > request.maxFileNameLength) {
        m_services.prompts.message(tooManyFilesMessage, AppTitle(), Buttons::Ok, Icon::None);
        return;
    }
    // An empty name means nothing was chosen, so the handler leaves.
    if (t.leaveIf(114, [&] { return result.fileName.isEmpty(); }))
        return;
    QStringList pieces;
    // The result is split on NUL characters. A single piece is the full path of one file, and
    // several pieces are a folder followed by the names chosen in it.
    t.step(116, [&] { pieces = result.fileName.split(QChar(0)); });
    // With one piece, the piece itself is appended as the path.
    if (t.test(118, [&] { return pieces.size() - 1 == 0; })) {
        QString path;
        t.step(120, [&] { path = pieces.value(0); });
        t.step(122, [&] { m_list.append(path); });
        return;
    }
    if (t.test(124, [&] { return pieces.size() - 1 > 0; })) {
        for (qsizetype i = 1; i < pieces.size(); ++i) { // 126 to 134
            QString path;
            // For example, "/data", "a.ods" and "b.xlsx" give "/data/a.ods" and "/data/b.xlsx",
            // appended in the dialog's order.
            t.step(136, [&] { path = pieces.at(0) + QDir::separator() + pieces.at(i); });
            // This handles a folder that already ends in a separator: "/" joined with "a.ods"
            // gives "//a.ods", and the leading pair becomes "/a.ods".
            t.step(138, [&] { path = NormalizeJoinedPath(path); });
            t.step(140, [&] { m_list.append(path); });
        } // 142
    }
}

void FileListActions::PushButton4_Click()
{
    Trap t(m_services.errors, location("PushButton4_Click"));
    QString extension;
    t.step(100, [&] {
        // The prompt is prefilled with the saved extension, "ods" the first time. A non-empty
        // answer is saved at once, even if no folder is chosen later.
        extension = m_services.prompts.input(extensionPrompt, AppTitle(),
                                             m_services.settings.ReadSetting(QStringLiteral("Extension"),
                                                                             QStringLiteral("ods")));
        if (!extension.isEmpty())
            m_services.settings.WriteSetting(QStringLiteral("Extension"), extension);
    });
    if (t.leaveIf(102, [&] { return extension.isEmpty(); }))
        return;
    QString folder;
    t.step(104, [&] {
        // The member is reloaded from the settings each time, so the stored value, not the member,
        // carries over between runs.
        LastFolder = m_services.settings.ReadSetting(QStringLiteral("LastFolder"), QString());
        folder = m_services.prompts.pickFolder(pickFolderTitle, LastFolder);
    });
    if (t.leaveIf(106, [&] { return folder.isEmpty(); }))
        return;
    // The folder is remembered only once one was actually chosen.
    t.step(333, [&] { LastFolder = folder; });
    t.step(334, [&] { m_services.settings.WriteSetting(QStringLiteral("LastFolder"), LastFolder); });

    // The busy pointer is what the clear handler and item removal check to refuse changes during
    // the walk.
    t.step(112, [&] { m_services.pointer.setPointer(Pointer::Busy); });
    QStringList folders;
    // The separator is appended because AppendFolderFiles chops one character off each folder
    // entry.
    t.step(114, [&] { folders = QStringList{folder + QDir::separator()}; });
    t.step(116, [&] { GetSubDirectories2016(folders, true, m_services.errors); });
    AppendFolderFiles(t, [&](const QString &path) { m_list.append(path); }, folders, extensionPatterns(extension));
    t.step(136, [&] { m_services.pointer.setPointer(Pointer::Default); });
}

void FileListActions::PushButton8_Click()
{
    Trap t(m_services.errors, location("PushButton8_Click"));
    t.step(100, [&] {
        // Clearing while busy is ignored, because a walk is still appending items.
        if (!m_services.pointer.isBusy())
            m_list.clear();
    });
}

void FileListActions::PushButton9_Click()
{
    Trap t(m_services.errors, location("PushButton9_Click"));
    t.step(100, [&] { LoadSampleFiles(m_list, m_services); });
}

} // namespace tablornis
