#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace tablornis {

// While it lives, the user's input to the program's windows (keys, mouse,
// touch) is held back and delivered when it goes, in order. Everything else
// goes on: the windows repaint, timers run, and a request to close a window
// is obeyed at once.
class HeldInput : public QObject {
public:
    HeldInput();
    ~HeldInput() override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace tablornis
