// GoogleTest entry point with a Qt application on the offscreen platform.

#include "office/process_end.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); // tests answer Qt's own dialogs
    QApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QApplication::setApplicationName(QStringLiteral("Tablornis"));
    ::testing::InitGoogleTest(&argc, argv);
    tablornis::leaveProcess(RUN_ALL_TESTS());
}
