#pragma once

#include "filelist/file_list_view.h"
#include "filelist/sample_files.h"
#include "platform/services.h"

namespace tablornis {

// The handlers of the buttons that fill and clear the list.
class FileListActions {
public:
    FileListActions(FileListView &list, const WindowServices &services);

    void PushButton1_Click(); // "Add Calc File(s)"
    void PushButton4_Click(); // "Add All Calc Files In Folder"
    void PushButton8_Click(); // "Clear List"
    void PushButton9_Click(); // "Load Sample/Example Files"

private:
    FileListView &m_list;
    const WindowServices &m_services;
    QString LastFolder; // the folder last chosen for "Add All"
};

} // namespace tablornis
