#pragma once

#include <QWidget>

namespace tablornis::testing {

// A window with the main window's controls under their names, in their
// places, white where the design has white.
class StandInWindow : public QWidget {
public:
    StandInWindow();
    QWidget &control(const QString &name);
};

// The controls that take the button-face colour with the skin.
inline const QStringList windowColouredControls = {
    QStringLiteral("Frame2"), QStringLiteral("Frame3"), QStringLiteral("Frame4"),
    QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3"),
    QStringLiteral("Option4"), QStringLiteral("Option5")};

} // namespace tablornis::testing
