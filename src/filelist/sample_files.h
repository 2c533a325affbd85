#pragma once

#include "platform/services.h"

namespace tablornis {

class FileListView;

// Records the paths of the files in the "Samples" folder (office lock files
// left out), scrambled, under "Snapshot"; start-up calls it while "Snapshot"
// is empty.
void StoreSampleList(SettingsStore &settings, const QString &programFolder);

// Appends every recorded sample that still exists and is not listed yet, then
// offers to open the "Samples" folder in the file manager. A record none of
// whose files exists is made again from the folder first.
void LoadSampleFiles(FileListView &list, const WindowServices &services);

} // namespace tablornis
