#pragma once

#include "platform/prompts.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace tablornis {

// The real dialogs, modal to the main window once it is on screen. The file
// and folder dialogs are the desktop's own where its Qt theme offers them.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }

    Answer message(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString input(const QString &prompt, const QString &caption, const QString &defaultText) override;
    OpenFilesResult openFiles(const OpenFilesRequest &request) override;
    QString pickFolder(const QString &title, const QString &startFolder) override;
    bool openUrl(const QUrl &url) override;

private:
    QWidget *dialogParent() const;

    QPointer<QWidget> m_owner;
};

// A message as a Qt label shows it: CR LF and a bare CR each break the line.
QString displayText(const QString &text);
// "description|patterns|..." (patterns joined by ";") as Qt name filters.
QStringList nameFilters(const QString &filter);
// The chosen files in the dialog's answer shape: one full path, or the folder
// followed by NUL and a name for each file; too long for maxLength: none.
OpenFilesResult openFilesResult(const QStringList &files, int maxLength);

} // namespace tablornis
