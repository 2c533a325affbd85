#include "held_input.h"

#include <QCoreApplication>
#include <QWindow>

#include <algorithm>

namespace tablornis {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Only the window's thread holds input, and only it makes urgent input.
std::vector<const UrgentInput *> &urgentInputs()
{
    static std::vector<const UrgentInput *> inputs;
    return inputs;
}

} // namespace

UrgentInput::UrgentInput(Passes passes) : m_passes(std::move(passes))
{
    urgentInputs().push_back(this);
}

UrgentInput::~UrgentInput()
{
    auto &inputs = urgentInputs();
    inputs.erase(std::find(inputs.begin(), inputs.end(), this));
}

bool UrgentInput::picks(QObject *receiver, QEvent *event)
{
    const auto &inputs = urgentInputs();
    return std::any_of(inputs.begin(), inputs.end(), [&](const UrgentInput *input) { return input->m_passes(receiver, event); });
}

HeldInput::HeldInput()
{
    QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (Held &held : m_held)
        if (held.receiver)
            QCoreApplication::postEvent(held.receiver, held.event.release());
}

bool HeldInput::eventFilter(QObject *receiver, QEvent *event)
{
    // Input reaches a window first and is handed on to its widgets from
    // there; holding it at the window keeps the whole path intact for later.
    if (!receiver->isWindowType() || !isUserInput(event->type()))
        return false;
    if (static_cast<QWindow *>(receiver)->modality() != Qt::NonModal || UrgentInput::picks(receiver, event))
        return false;
    m_held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

} // namespace tablornis
