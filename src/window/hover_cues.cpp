/*
 * Sets the mouse pointer by the control under it. A table pairs control names with pointers.
 * InstallHoverCues finds each named control, and HoverCues records it, turns on mouse tracking and
 * filters its events. On each mouse move over the control itself, the filter passes that control's
 * pointer to PointerState.
 */
#include "hover_cues.h"

#include <QMouseEvent>
#include <QWidget>

namespace tablornis {

namespace {

struct HoverCue {
    const char *control;
    Pointer wanted;
};

// The names match the object names that Form1 gives its controls; a name that is not found is
// skipped.
constexpr HoverCue mainWindowCues[] = {
    {"PushButton1", Pointer::Hand},
    {"PushButton2", Pointer::Hand},
    {"PushButton3", Pointer::Hand},
    {"PushButton4", Pointer::Hand},
    {"PushButton8", Pointer::Hand},
    {"PushButton9", Pointer::Hand},
    {"Form1", Pointer::Default},
    {"Frame2", Pointer::Default},
    {"Frame3", Pointer::Default},
    {"Frame4", Pointer::Default},
    {"Text1", Pointer::Default},
};

} // namespace

HoverCues::HoverCues(PointerState &state, QObject *parent) : QObject(parent), m_state(state) {}

void HoverCues::watch(QWidget &control, Pointer wanted)
{
    // Watching the same control again replaces its pointer.
    m_wanted.insert(&control, wanted);
    // moves without a pressed button reach only controls that track the mouse
    control.setMouseTracking(true);
    control.installEventFilter(this);
}

bool HoverCues::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // A move that a child control passed on is not over this control.
        const auto *control = static_cast<const QWidget *>(watched);
        const QPoint at = static_cast<const QMouseEvent *>(event)->position().toPoint();
        // The position is in the control's own coordinates, and childAt returns a child only when
        // one lies under it.
        if (!control->childAt(at))
            m_state.hover(m_wanted.value(watched));
    }
    // Returning false lets the move reach the control as usual.
    return false;
}

void InstallHoverCues(QWidget &window, PointerState &state)
{
    // The window is the parent, so the cues are deleted with it.
    auto *cues = new HoverCues(state, &window);
    for (const HoverCue &cue : mainWindowCues) {
        const QString name = QLatin1String(cue.control);
        // findChild searches only below the window, so the window itself is matched by its own
        // name.
        QWidget *control = window.objectName() == name ? &window : window.findChild<QWidget *>(name);
        if (control)
            cues->watch(*control, cue.wanted);
    }
}

} // namespace tablornis
