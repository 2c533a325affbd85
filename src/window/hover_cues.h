#pragma once

#include "platform/pointer.h"

#include <QHash>
#include <QObject>

class QWidget;

namespace tablornis {

// Applies the hover rule when the mouse moves over a watched control itself
// (not over a control inside it, which has its own cue or none).
class HoverCues : public QObject {
public:
    HoverCues(PointerState &state, QObject *parent);
    void watch(QWidget &control, Pointer wanted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PointerState &m_state;
    QHash<const QObject *, Pointer> m_wanted;
};

// Puts the cues on the main window's controls, found by name: the hand over
// the push buttons, the arrow over the background, the frames and the output
// folder box. The list has a mouse handler of its own.
void InstallHoverCues(QWidget &window, PointerState &state);

} // namespace tablornis
