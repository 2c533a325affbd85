#include "conversion_run.h"

#include "path_helpers.h"
#include "platform/app_title.h"
#include "sheet_transfer.h"
#include "wait_seconds.h"

#include <QCoreApplication>

namespace tablornis {

namespace {
const QString location = QStringLiteral("Quenlora2021/08/31.Form1.PushButton2_Click");
}

void ConversionRun::message(const QString &text)
{
    m.prompts.message(text, AppTitle(), Buttons::Ok, Icon::None);
}

void ConversionRun::PushButton2_Click()
{
    Trap t(m.errors, location);
    if (t.leaveIf(100, [&] { return IsConverting; }))
        return;
    t.step(102, [&] { IsConverting = true; });
    if (t.test(104, [&] { return m.window.itemCount() == 0; })) {
        t.step(224, [&] { message(QStringLiteral("No files added.")); });
    } else if (t.test(106, [&] { return FolderExists(m.options.options().text1) || m.options.options().option5; })) {
        convertItems(t);
        t.step(214, [&] { m.pointer.setPointer(Pointer::Default); });
        t.step(216, [&] { m.window.setProgressValue(0); });
        t.step(218, [&] { m.window.setProgressText(QStringLiteral("Progress Bar")); });
        t.step(220, [&] { message(QStringLiteral("Done.")); });
    } else {
        t.step(222, [&] { message(QStringLiteral("Folder does not exist. Please select another folder.")); });
    }
    t.step(226, [&] { IsConverting = false; });
}

void ConversionRun::convertItems(Trap &t)
{
    SheetTransfer transfer(m.office, m.options, [](double seconds) { WaitSeconds(seconds); },
                           [] { QCoreApplication::processEvents(); });
    int bound = 0;
    t.step(108, [&] { bound = m.window.itemCount(); });
    QString sourcePath;
    for (int item = 1; item <= bound; ++item) {
        // A position that is gone (the list was edited meanwhile) is skipped,
        // rather than converting the previous path again.
        if (!t.step(110, [&] { sourcePath = m.window.itemText(item); }))
            continue;
        t.step(112, [&] {
            const int count = m.window.itemCount();
            if (count == 0)
                throw Failure(QStringLiteral("Division by zero"));
            m.window.setProgressValue(double(item) / count * 100);
        });
        t.step(114, [&] {
            m.window.setProgressText(QStringLiteral("Processing: ") + GetFileNamePart(sourcePath));
        });
        t.step(116, [&] { QCoreApplication::processEvents(); });
        t.step(118, [&] { m.pointer.setPointer(Pointer::Busy); });
        const int before = transfer.documentsStored();
        transfer.convertFile(t, sourcePath);
        t.step(210, [&] { m.pointer.setPointer(Pointer::Busy); });
        if (fileDone)
            fileDone(sourcePath, transfer.documentsStored() - before);
    }
}

} // namespace tablornis
