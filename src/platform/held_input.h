#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace tablornis {

// While it lives, the user's input to the program's windows (keys, mouse,
// touch) is held back and delivered when it goes, in order. Everything else
// goes on: the windows repaint, timers run, and a request to close a window
// is obeyed at once, and so is input to a modal window (a question asked in
// the middle, which must take its answer) and what an UrgentInput passes.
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

// While it lives, the input that `passes` picks is never held: it is how the
// user stops what is under way.
class UrgentInput {
public:
    using Passes = std::function<bool(QObject *receiver, QEvent *event)>;
    explicit UrgentInput(Passes passes);
    ~UrgentInput();
    UrgentInput(const UrgentInput &) = delete;
    UrgentInput &operator=(const UrgentInput &) = delete;

    // Whether any urgent input that lives picks the event.
    static bool picks(QObject *receiver, QEvent *event);

private:
    Passes m_passes;
};

} // namespace tablornis
