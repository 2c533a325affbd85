#pragma once

#include "platform/prompts.h"

#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

namespace tablornis::testing {

// A prompt as it was shown.
struct ShownPrompt {
    enum class Kind { Message, Input, OpenFiles, PickFolder } kind;
    QString text;    // message text, input prompt, dialog title
    QString caption; // message or input caption
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString preset;  // input default text, folder picker start folder, open-file filter
};

// Answers prompts in the order scripted and records everything shown.
// Unscripted prompts are answered as a user who cancels would: OK, No, "".
class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts &answer(Answer answer);
    ScriptedPrompts &answerInput(const QString &text);
    ScriptedPrompts &answerOpenFiles(const OpenFilesResult &result);
    ScriptedPrompts &answerFolder(const QString &folder);

    Answer message(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString input(const QString &prompt, const QString &caption, const QString &defaultText) override;
    OpenFilesResult openFiles(const OpenFilesRequest &request) override;
    QString pickFolder(const QString &title, const QString &startFolder) override;
    bool openUrl(const QUrl &url) override;

    std::vector<ShownPrompt> shown;
    // Runs as each message box is shown, before it is answered.
    std::function<void(const ShownPrompt &)> onMessage;
    std::vector<QUrl> openedUrls;
    bool openUrlWorks = true; // false: as without a program that opens it
    // The texts of the message boxes shown, in order.
    QStringList messages() const;

private:
    std::deque<Answer> m_answers;
    std::deque<QString> m_inputs;
    std::deque<OpenFilesResult> m_openFiles;
    std::deque<QString> m_folders;
};

} // namespace tablornis::testing
