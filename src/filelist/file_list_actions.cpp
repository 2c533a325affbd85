#include "file_list_actions.h"

namespace tablornis {

FileListActions::FileListActions(FileListView &list, const WindowServices &services) : m_list(list), m_services(services)
{
}

void FileListActions::PushButton1_Click() {}
void FileListActions::PushButton4_Click() {}
void FileListActions::PushButton8_Click() {}
void FileListActions::PushButton9_Click() {}

void StoreSampleList(SettingsStore &, const QString &) {}

} // namespace tablornis
