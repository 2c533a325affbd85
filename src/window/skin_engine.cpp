/*
 * Applies a skin held as a Qt style sheet. loadFile reads the file and its optional variant into
 * m_styleSheet. The setters store the flags and switches, and applyTo uses them to set the
 * styled-background attribute, the Fusion style, and the sheet either on the application or on the
 * window alone.
 */
#include "skin_engine.h"

#include "platform/failure.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyleFactory>
#include <QWidget>

namespace tablornis {

namespace {

QString readSheet(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened throws a Failure that names its path.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(QStringLiteral("Cannot read the skin file %1").arg(path));
    // The file is read as UTF-8.
    return QString::fromUtf8(file.readAll());
}

} // namespace

void StyleSheetSkinEngine::loadFile(const QString &path, const QString &variant)
{
    QString sheet = readSheet(path);
    // The variant is appended after the main sheet, so its rules win over earlier rules of equal
    // specificity.
    if (!variant.isEmpty())
        sheet += QLatin1Char('\n') + readSheet(QFileInfo(path).dir().filePath(variant));
    // The sheet is assigned only after both reads succeed, so a failure leaves the previous sheet
    // in place.
    m_styleSheet = sheet;
}

void StyleSheetSkinEngine::applyTo(QWidget &window)
{
    if (m_flags & StyledBackground)
        window.setAttribute(Qt::WA_StyledBackground);
    if (m_uniformBaseStyle)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // On the application the sheet reaches every window the program opens,
    // the main window included.
    if (m_styleDialogs)
        qApp->setStyleSheet(m_styleSheet);
    else
        window.setStyleSheet(m_styleSheet);
}

} // namespace tablornis
