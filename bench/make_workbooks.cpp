// Writes N workbooks of three sheets each (the middle one blank) into a folder.
// tablornis-make-workbooks DIR N

#include "office/office_process.h"
#include "office/process_end.h"
#include "support/workbooks.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tablornis;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tablornis"));
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = false;
    const int count = arguments.size() == 3 ? arguments[2].toInt(&ok) : 0;
    if (!ok || count < 1) {
        std::fprintf(stderr, "usage: tablornis-make-workbooks DIR N\n");
        return 2;
    }
    QDir().mkpath(arguments[1]);
    OfficeProcess office(OfficeSetup::forThisCopy());
    const auto context = office.connect();
    for (int i = 1; i <= count; ++i) {
        std::vector<testing::SheetData> sheets{{QStringLiteral("Sales"), {}}, {QStringLiteral("Empty"), {}},
                                               {QStringLiteral("Costs"), {}}};
        for (int row = 1; row <= 20; ++row)
            for (const char column : {'A', 'B', 'C', 'D'}) {
                sheets[0].cells.emplace_back(QStringLiteral("%1%2").arg(column).arg(row), QString::number(row * i));
                sheets[2].cells.emplace_back(QStringLiteral("%1%2").arg(column).arg(row), QStringLiteral("c%1").arg(row));
            }
        testing::writeWorkbook(context, QDir(arguments[1]).filePath(QStringLiteral("book%1.ods").arg(i, 3, 10, QLatin1Char('0'))), sheets);
    }
    leaveProcess(0);
}
