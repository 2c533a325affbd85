#pragma once

#include "platform/held_input.h"
#include "platform/prompts.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tablornis {

// The window while a conversion runs: the controls that would ignore input
// look disabled, and Escape asks whether to stop now. Escape is never held
// back during a call into the office: the question comes at once, and a stop
// cuts the call.
class RunControls : public QObject {
public:
    RunControls(QWidget &window, std::vector<QWidget *> ignoringInput, Prompts &prompts, std::function<void()> stop);

    // Running: the controls are disabled; after it they come back as they were.
    void show(bool running);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    void askToStop();

    QWidget &m_window;
    std::vector<QWidget *> m_ignoringInput;
    std::vector<bool> m_wereEnabled;
    QPointer<QWidget> m_focusBefore; // a control that had the focus when it was disabled
    Prompts &m_prompts;
    std::function<void()> m_stop;
    std::optional<UrgentInput> m_escape; // while running
    bool m_running = false;
    bool m_asking = false;
    bool m_stopping = false;
};

} // namespace tablornis
