/*
 * Locks the window during a conversion and offers to stop it on Escape. show(true) disables the
 * listed controls, installs an application-wide event filter and keeps an UrgentInput for the
 * window's Escape keys. show(false) undoes this and restores focus and enabled states. eventFilter
 * catches an Escape press and, through askToStop, asks the user and calls the stop callback. The
 * flags m_asking and m_stopping keep only one question or stop under way.
 */
#include "run_controls.h"

#include "platform/app_title.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace tablornis {

RunControls::RunControls(QWidget &window, std::vector<QWidget *> ignoringInput, Prompts &prompts,
                         std::function<void()> stop)
    : QObject(&window), m_window(window), m_ignoringInput(std::move(ignoringInput)), m_prompts(prompts),
      m_stop(std::move(stop))
{
}

void RunControls::show(bool running)
{
    // A repeated call with the same state does nothing, so the saved states are not overwritten.
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_stopping = false;
        QWidget *const focus = QApplication::focusWidget();
        // Focus is remembered only if it was on a control being disabled, since disabling it moves
        // focus away.
        m_focusBefore = std::find(m_ignoringInput.begin(), m_ignoringInput.end(), focus) != m_ignoringInput.end()
            ? focus
            : nullptr;
        m_wereEnabled.clear();
        for (QWidget *control : m_ignoringInput) {
            // The states are saved in the same order as the controls, so they can be restored by
            // index.
            m_wereEnabled.push_back(control->isEnabled());
            control->setEnabled(false);
        }
        // A filter on the application sees key events before any widget in the window does.
        qApp->installEventFilter(this);
        // The predicate matches Escape press, release and shortcut-override events sent to the
        // window's native window handle.
        m_escape.emplace([this](QObject *receiver, QEvent *event) {
            return receiver == static_cast<QObject *>(m_window.windowHandle())
                && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                    || event->type() == QEvent::ShortcutOverride)
                && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        });
        return;
    }
    // Reset before the filter is removed, so Escape is matched only while running.
    m_escape.reset();
    qApp->removeEventFilter(this);
    for (std::size_t i = 0; i < m_ignoringInput.size(); ++i)
        m_ignoringInput[i]->setEnabled(m_wereEnabled[i]);
    // The QPointer becomes null if the control was destroyed, and a control still disabled is not
    // given focus.
    if (m_focusBefore && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool RunControls::eventFilter(QObject *receiver, QEvent *event)
{
    // Only an Escape press on a widget in this window is handled; everything else passes on.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape
        || !receiver->isWidgetType() || static_cast<QWidget *>(receiver)->window() != &m_window)
        return false;
    // A second Escape while the question is open, or once the stop is on its way, changes nothing.
    if (!m_asking && !m_stopping)
        askToStop();
    // The Escape is consumed even when no question is asked, so it never reaches a control.
    return true;
}

void RunControls::askToStop()
{
    // The flag stays set while the question is open, so an Escape arriving then is swallowed.
    m_asking = true;
    const Answer answer =
        m_prompts.message(QStringLiteral("Stop converting now?"), AppTitle(), Buttons::YesNo, Icon::None);
    m_asking = false;
    // The run may have ended while the question was open; then show(false) has cleared m_running
    // and a Yes does nothing.
    if (answer == Answer::Yes && m_running) {
        m_stopping = true;
        m_stop();
    }
}

} // namespace tablornis
