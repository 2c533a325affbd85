// Times filling the file list with N paths, as a dropped tree of folders of ten
// files fills it, and emptying it with "Clear List", with accessibility on and
// a screen reader's view of the list in place.
// tablornis-list-bench [N]   (default 100000)
// Prints "fill <items> <seconds> longest-pause <seconds>" and "clear <items> <seconds>"; the list
// is on screen throughout.
// With a desktop's accessibility bridge on: bench/accessibility-bus.sh build/bench/tablornis-list-bench

#include "filelist/file_list_actions.h"
#include "platform/settings_store.h"
#include "support/collecting_reporter.h"
#include "support/scripted_prompts.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <cstdio>

using namespace tablornis;

namespace {

class IdlePointer : public PointerState {
public:
    Pointer pointer() const override { return Pointer::Default; }
    void setPointer(Pointer) override {}
};

// What a screen reader does once it finds the list: asks for its size and its first rows.
void readLikeAScreenReader(QWidget &list)
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&list);
    const int children = view->childCount();
    for (int i = 0; i < children; ++i)
        if (QAccessibleInterface *child = view->child(i))
            child->text(QAccessible::Name);
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QAccessible::setActive(true);

    testing::ScriptedPrompts prompts;
    testing::CollectingReporter errors;
    UserSettingsStore settings;
    IdlePointer pointer;
    const WindowServices services{prompts, errors, settings, pointer, QCoreApplication::applicationDirPath()};
    FileListView list(services);
    FileListActions actions(list, services);
    list.resize(520, 170);
    list.show();
    // A desktop's accessibility bus answers a moment after the start.
    for (QDeadlineTimer deadline(5000); !QAccessible::isActive() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    readLikeAScreenReader(list);
    std::printf("accessibility %s\n", QAccessible::isActive() ? "on" : "off");

    // The window answers between two passes of the event loop: the longest gap is the freeze a user sees.
    QElapsedTimer timer;
    QElapsedTimer pass;
    qint64 longestPass = 0;
    timer.start();
    pass.start();
    for (int i = 0; i < count; ++i) {
        list.append(QStringLiteral("/home/user/Documents/Spreadsheets/%1/Quarterly report %2.ods").arg(i / 10).arg(i));
        if (i % 10 == 9) {
            QCoreApplication::processEvents(); // as the walk of a dropped tree yields after each folder
            longestPass = qMax(longestPass, pass.nsecsElapsed());
            pass.restart();
        }
    }
    QCoreApplication::processEvents();
    readLikeAScreenReader(list);
    std::printf("fill %d %.3f longest-pause %.3f\n", list.count(), seconds(timer), longestPass / 1e9);

    list.setFocus();
    list.selectAt(count / 2);
    QCoreApplication::processEvents();
    timer.restart();
    actions.PushButton8_Click();
    QCoreApplication::processEvents();
    readLikeAScreenReader(list);
    std::printf("clear %d %.3f\n", list.count(), seconds(timer));
    return errors.reports.empty() ? 0 : 1;
}
