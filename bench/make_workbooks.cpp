// Writes N workbooks into a folder: by default of three sheets each (the
// middle one blank); with --varied of varied content, in turn .ods, .xlsx,
// .xls and .csv: numbers in many formats, texts, dates, truth values, error
// values, formulas, merged areas, hidden rows, columns and sheets, several
// sheets. The same N gives the same workbooks, to compare two builds' documents.
// tablornis-make-workbooks [--varied] DIR N

#include "office/office_process.h"
#include "office/process_end.h"
#include "support/workbooks.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <random>

using namespace tablornis;
using testing::SheetData;

namespace {

// The tables are reached only through pick(std::size(...)), so an entry can be added or removed
// alone; that changes which entry a draw hits, but not how many draws a sheet takes.
const char *const numberFormats[] = {"General", "0.00", "#,##0", "0%", "0.00E+00", "YYYY-MM-DD", "HH:MM:SS",
                                     "#,##0.00 [$€-407]", "BOOLEAN", "# ?/?", "@", "0.0;[RED]-0.0"};
const char *const texts[] = {"plain", "two  spaces", " leading", "tab\tinside", "line one\nline two", "<b>&amp;",
                             "Grüße", "项目1", "עברית", "x-y", "000123", "=not a formula"};
const char *const formulas[] = {"=A1*2", "=SUM(A1:A3)", "=IF(A1>0;\"pos\";\"neg\")", "=1/0", "=NA()", "=1=1",
                                "=\"a\"&\"b\"", "=ROUND(PI();4)", "=DATE(2024;2;29)", "=LEN(\"grüße\")", "=A1>2",
                                "=IFERROR(1/0;\"none\")"};

QString address(int column, int row)
{
    return QString(QChar('A' + column)) + QString::number(row + 1);
}

// Draws the shape, then the cells row by row, then an optional merge, hidden row and hidden
// column, all from the one generator in a fixed order, so one seed gives one sheet.
SheetData sheet(std::mt19937 &random, const QString &name)
{
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    SheetData data{name, {}};
    // 3 to 32 rows and 2 to 9 columns.
    const int rows = 3 + pick(30);
    const int columns = 2 + pick(8);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QString at = address(column, row);
            // Six equal outcomes: empty 1 in 6, formatted number 2 in 6, text 1 in 6, and formula
            // 2 in 6 through default.
            switch (pick(6)) {
            case 0:
                break; // empty
            case 1:
            case 2:
                // Values run from -50000 / 7 to 149999 / 7 with up to ten significant digits; the
                // format is drawn apart from the value, so any format may fall on any number.
                data.cells.emplace_back(at, QString::number((pick(200000) - 50000) / 7.0, 'g', 10));
                data.formats.emplace_back(at, QString::fromUtf8(numberFormats[pick(std::size(numberFormats))]));
                break;
            case 3:
                data.cells.emplace_back(at, QString::fromUtf8(texts[pick(std::size(texts))]));
                break;
            default:
                data.cells.emplace_back(at, QString::fromUtf8(formulas[pick(std::size(formulas))]));
            }
        }
    // Half of the sheets over 6 rows and 3 columns get a merge from B3 to a corner in column C up
    // to the next-to-last column, and in rows 4 to 6.
    if (pick(2) && rows > 6 && columns > 3)
        data.merged.push_back(address(1, 2) + QLatin1Char(':') + address(2 + pick(columns - 3), 3 + pick(3)));
    if (pick(3) == 0)
        data.hiddenRows.push_back(1 + pick(rows - 1));
    if (pick(3) == 0)
        data.hiddenColumns.push_back(pick(columns));
    return data;
}

// Sheet Sales holds row * i in A1:D20, Empty holds nothing, and Costs holds the text c<row>; e.g.
// workbook 3 has 15 across A5:D5 of Sales.
std::vector<SheetData> plainSheets(int i)
{
    std::vector<SheetData> sheets{{QStringLiteral("Sales"), {}}, {QStringLiteral("Empty"), {}}, {QStringLiteral("Costs"), {}}};
    for (int row = 1; row <= 20; ++row)
        for (const char column : {'A', 'B', 'C', 'D'}) {
            sheets[0].cells.emplace_back(QStringLiteral("%1%2").arg(column).arg(row), QString::number(row * i));
            sheets[2].cells.emplace_back(QStringLiteral("%1%2").arg(column).arg(row), QStringLiteral("c%1").arg(row));
        }
    return sheets;
}

// The i-th varied workbook's name and sheets (i from 0).
std::pair<QString, std::vector<SheetData>> variedWorkbook(int i)
{
    const char *const suffixes[] = {"ods", "xlsx", "xls", "csv"};
    // Seeding with i + 1 makes a workbook depend on its index only; suffixes cycle with i, and a
    // csv gets one sheet and no hidden one.
    std::mt19937 random(static_cast<unsigned>(i) + 1);
    const char *suffix = suffixes[i % std::size(suffixes)];
    const bool oneSheet = QByteArray(suffix) == "csv";
    std::vector<SheetData> sheets;
    for (int s = 0; s < (oneSheet ? 1 : 1 + static_cast<int>(random() % 3)); ++s)
        sheets.push_back(sheet(random, QStringLiteral("S%1").arg(s + 1)));
    if (!oneSheet && random() % 4 == 0 && sheets.size() > 1)
        sheets.back().hidden = true;
    // e.g. i = 4 gives varied005.ods: suffix index 4 % 4 = 0, and number 4 + 1.
    return {QStringLiteral("varied%1.%2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(QLatin1String(suffix)), sheets};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tablornis"));
    QStringList arguments = QCoreApplication::arguments();
    // --varied may stand anywhere; the rest must be exactly program, DIR and N.
    const bool varied = arguments.removeAll(QStringLiteral("--varied")) > 0;
    bool ok = false;
    const int count = arguments.size() == 3 ? arguments[2].toInt(&ok) : 0;
    if (!ok || count < 1) {
        std::fprintf(stderr, "usage: tablornis-make-workbooks [--varied] DIR N\n");
        return 2;
    }
    QDir().mkpath(arguments[1]);
    OfficeSetup setup = OfficeSetup::forThisCopy();
    setup.sharedFolders = {QDir(arguments[1]).absolutePath()}; // it stores the workbooks there
    OfficeProcess office(setup);
    const auto context = office.connect();
    for (int i = 1; i <= count; ++i) {
        // Plain names count from 1, as book001.ods; varied ones are indexed from 0, hence i - 1.
        const auto [name, sheets] = varied ? variedWorkbook(i - 1)
                                           : std::pair{QStringLiteral("book%1.ods").arg(i, 3, 10, QLatin1Char('0')), plainSheets(i)};
        testing::writeWorkbook(context, QDir(arguments[1]).filePath(name), sheets);
    }
    leaveProcess(0);
}
