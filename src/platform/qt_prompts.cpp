#include "qt_prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

namespace tablornis {

QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QStringList nameFilters(const QString &filter)
{
    static const QRegularExpression patternsInDescription(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(patternsInDescription);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*"); // "*.*" means every file, with or without a dot
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

OpenFilesResult openFilesResult(const QStringList &files, int maxLength)
{
    OpenFilesResult result;
    if (files.size() == 1) {
        result.fileName = files.first();
    } else if (files.size() > 1) {
        const QDir folder = QFileInfo(files.first()).absoluteDir();
        result.fileName = folder.path();
        for (const QString &file : files)
            result.fileName += QChar(0) + folder.relativeFilePath(file);
    }
    // The answer and its closing NUL must fit the dialog's buffer.
    if (result.fileName.size() >= maxLength)
        return {QString(), true};
    return result;
}

QWidget *QtPrompts::dialogParent() const
{
    // Before the window is first shown a box stands on its own, centred on the screen.
    return m_owner && m_owner->isVisible() ? m_owner.data() : nullptr;
}

Answer QtPrompts::message(const QString &text, const QString &caption, Buttons buttons, Icon icon)
{
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, displayText(text),
                    buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString QtPrompts::input(const QString &prompt, const QString &caption, const QString &defaultText)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(displayText(prompt));
    if (auto *label = dialog.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

OpenFilesResult QtPrompts::openFiles(const OpenFilesRequest &request)
{
    QFileDialog dialog(dialogParent(), request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(nameFilters(request.filter));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return openFilesResult(dialog.selectedFiles(), request.maxFileNameLength);
}

QString QtPrompts::pickFolder(const QString &title, const QString &startFolder)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory); // only folders can be confirmed
    const QFileInfo start(QDir::cleanPath(startFolder));
    if (!startFolder.isEmpty() && start.isDir()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.absoluteFilePath());
    } else {
        dialog.setDirectory(QDir::homePath());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // No trailing separator, except for the root "/".
    return QDir::toNativeSeparators(QDir::cleanPath(dialog.selectedFiles().first()));
}

void QtPrompts::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace tablornis
