#pragma once

#include <QString>
#include <QUrl>

namespace tablornis {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Warning };
enum class Answer { Ok, Yes, No };

// What the add-files dialog is asked to show.
struct OpenFilesRequest {
    QString title;
    QString filter;       // "description|patterns|description|patterns"
    int maxFileNameLength = 30000;
};

// The open-file dialog's answer: one full path; or a folder and bare names
// joined by NUL characters. Empty when cancelled.
struct OpenFilesResult {
    QString fileName;
    bool tooManyFiles = false; // the selection does not fit maxFileNameLength
};

// Every modal interaction and shell action of the program, so that tests can
// answer them and read what was shown.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message(const QString &text, const QString &caption, Buttons buttons, Icon icon) = 0;
    // Returns "" when cancelled.
    virtual QString input(const QString &prompt, const QString &caption, const QString &defaultText) = 0;
    virtual OpenFilesResult openFiles(const OpenFilesRequest &request) = 0;
    // Returns the chosen folder without a trailing separator (except the root), "" on cancel.
    virtual QString pickFolder(const QString &title, const QString &startFolder) = 0;
    // Opens a web address in the browser or a folder in the file manager;
    // false when no program to open it could be started.
    virtual bool openUrl(const QUrl &url) = 0;
};

} // namespace tablornis
