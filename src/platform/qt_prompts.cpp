#include "qt_prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeView>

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

namespace {

constexpr int titleBarButtons = 140; // icon, minimise, maximise and close

// A window's title bar is no part of its size: a box as narrow as "Done." and
// its button would cut its caption. Room for the caption in a bold face and
// for the title bar's own buttons.
void makeRoomForCaption(QMessageBox &box)
{
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleBarButtons;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// Qt's own file dialog opens small, with its columns cut. The desktop's own
// dialog, where there is one, keeps its size and builds none of these widgets.
void makeRoomForColumns(QFileDialog &dialog)
{
    const QRect screen = dialog.screen()->availableGeometry();
    dialog.resize(qMin(900, screen.width() * 9 / 10), qMin(560, screen.height() * 8 / 10));
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

} // namespace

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
    makeRoomForCaption(box);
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
    makeRoomForColumns(dialog);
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
    makeRoomForColumns(dialog);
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

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace tablornis
