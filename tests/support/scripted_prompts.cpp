/*
 * A Prompts double for tests. The answer* methods queue replies, and each prompt method appends a
 * ShownPrompt to `shown` and then takes the oldest queued reply of its own kind. An empty queue
 * yields a fixed default. Four separate queues keep, say, message answers from being consumed by
 * input prompts. openUrl only records the URL and returns openUrlWorks.
 */
#include "scripted_prompts.h"

namespace tablornis::testing {

namespace {
// The front is copied before pop_front destroys it. An empty queue returns `fallback` and leaves
// the queue unchanged.
template <class T> T takeOr(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T front = queue.front();
    queue.pop_front();
    return front;
}
} // namespace

// Returning *this lets scripts chain, as in prompts.answer(Answer::Yes).answerInput("x").
ScriptedPrompts &ScriptedPrompts::answer(Answer answer)
{
    m_answers.push_back(answer);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerInput(const QString &text)
{
    m_inputs.push_back(text);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerOpenFiles(const OpenFilesResult &result)
{
    m_openFiles.push_back(result);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerFolder(const QString &folder)
{
    m_folders.push_back(folder);
    return *this;
}

// The record is pushed before onMessage, so the callback sees it as shown.back(). The answer is
// taken afterwards, so the callback may still queue the reply this box receives. The default is Ok
// only for Buttons::Ok and No for every other set.
Answer ScriptedPrompts::message(const QString &text, const QString &caption, Buttons buttons, Icon icon)
{
    shown.push_back({ShownPrompt::Kind::Message, text, caption, buttons, icon, {}});
    if (onMessage)
        onMessage(shown.back());
    return takeOr(m_answers, buttons == Buttons::Ok ? Answer::Ok : Answer::No);
}

QString ScriptedPrompts::input(const QString &prompt, const QString &caption, const QString &defaultText)
{
    shown.push_back({ShownPrompt::Kind::Input, prompt, caption, Buttons::Ok, Icon::None, defaultText});
    return takeOr(m_inputs, QString());
}

OpenFilesResult ScriptedPrompts::openFiles(const OpenFilesRequest &request)
{
    // The request's filter is kept in `preset`, and the caption is left empty.
    shown.push_back({ShownPrompt::Kind::OpenFiles, request.title, {}, Buttons::Ok, Icon::None, request.filter});
    return takeOr(m_openFiles, OpenFilesResult{});
}

QString ScriptedPrompts::pickFolder(const QString &title, const QString &startFolder)
{
    shown.push_back({ShownPrompt::Kind::PickFolder, title, {}, Buttons::Ok, Icon::None, startFolder});
    return takeOr(m_folders, QString());
}

bool ScriptedPrompts::openUrl(const QUrl &url)
{
    openedUrls.push_back(url);
    return openUrlWorks;
}

// Filters `shown` to message boxes only, keeping their order.
QStringList ScriptedPrompts::messages() const
{
    QStringList texts;
    for (const ShownPrompt &prompt : shown)
        if (prompt.kind == ShownPrompt::Kind::Message)
            texts << prompt.text;
    return texts;
}

} // namespace tablornis::testing
