#include "skin.h"

#include "window/back_color.h"
#include "window/skin_engine.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace tablornis {

namespace {

// Only a plain file counts, found by a listing of its folder: not a folder,
// nor a hidden or special file (a pipe would block the read, a dangling link
// cannot be read).
bool isNormalFile(const QString &path)
{
    const QFileInfo info(path);
    const QStringList found = info.dir().entryList({info.fileName()}, QDir::Files | QDir::CaseSensitive);
    return found.contains(info.fileName());
}

// The kinds of control that show the window's colour around their content.
bool sharesWindowColour(const QWidget &control)
{
    return qobject_cast<const QRadioButton *>(&control) || qobject_cast<const QCheckBox *>(&control)
        || qobject_cast<const QGroupBox *>(&control) || qobject_cast<const QLabel *>(&control)
        || control.metaObject() == &QFrame::staticMetaObject;
}

} // namespace

void ApplySkin(QWidget &window, const QString &programFolder, SkinEngine &engine)
{
    const QString path = programFolder + QLatin1Char('/') + QLatin1String(skinFileName);
    if (!isNormalFile(path))
        return;

    const QColor face = buttonFaceColor();
    setBackColor(window, face);
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (sharesWindowColour(*control))
            setBackColor(*control, face);
    }

    engine.loadFile(path, QString());
    engine.setOptionFlags(engine.optionFlags() | SkinEngine::StyledBackground);
    engine.setStyleDialogs(true);
    engine.setUniformBaseStyle(true);
    engine.applyTo(window);
}

} // namespace tablornis
