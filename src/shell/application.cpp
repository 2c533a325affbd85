/*
 * Opens the window mode: a titled empty top-level widget whose event loop supplies the exit
 * status.
 */
#include "application.h"

#include <QApplication>
#include <QWidget>

namespace tablornis {

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tablornis"));
    window.show();
    return app.exec();
}

} // namespace tablornis
