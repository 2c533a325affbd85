#pragma once

#include "platform/pointer.h"

#include <QCursor>

#include <optional>

class QWidget;

namespace tablornis {

// The main window's pointer, shown on the window and on the controls that
// have no pointer of their own: the arrow, the hourglass, or the hand image
// once one is loaded (the arrow before that).
class WindowPointer : public PointerState {
public:
    explicit WindowPointer(QWidget &window);
    Pointer pointer() const override { return m_pointer; }
    void setPointer(Pointer pointer) override;
    void setHandImage(const QCursor &hand);

private:
    void show();

    QWidget &m_window;
    Pointer m_pointer = Pointer::Default;
    std::optional<QCursor> m_hand;
};

// A pointer image from a cursor or picture file, with the hot spot a cursor
// file gives (the centre otherwise). Throws Failure when it cannot be read.
QCursor LoadCursorFile(const QString &path);

} // namespace tablornis
