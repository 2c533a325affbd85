// Times the proof of a stored document of tables against the first sheet of
// its workbook, with the blocks the conversion pastes in the mode (a sheet
// without merged areas), and the office's processor seconds it took; in
// "keep", the proof of the cells' looks is part of it, and its own seconds follow:
//   tablornis-proof-bench --mode keep|plain WORKBOOK DOCUMENT
// prints "<seconds>\t<office processor seconds>\t<report, or ok>[\t<seconds of the look proof>]".

#include "proof/look_proof.h"
#include "proof/paste_proof.h"
#include "transfer/document_format.h"
#include "office/document_calls.h"
#include "office/office_process.h"
#include "office/office_ref.h"
#include "office/process_end.h"
#include "office/property_values.h"
#include "office/uno_runtime.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>

#include <QCoreApplication>
#include <QFileInfo>
#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>

using namespace tablornis;
using css::uno::Reference;

namespace {

Reference<css::lang::XComponent> openHidden(const Reference<css::uno::XComponentContext> &context, const QString &path)
{
    // Hidden set to true loads the document without showing a window, and "_blank" with search
    // flags 0 gives it a frame of its own.
    const css::beans::PropertyValue hidden = MakePropertyValue("Hidden", css::uno::Any(true));
    return required(css::frame::Desktop::create(context)->loadComponentFromURL(toOUString(fileUrl(path)), "_blank", 0,
                                                                               {&hidden, 1}),
                    "the file cannot be opened.");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Only program, --mode, its value, WORKBOOK and DOCUMENT in that order are accepted; anything
    // else prints the usage and exits 2.
    if (arguments.size() != 5 || arguments[1] != QLatin1String("--mode")
        || (arguments[2] != QLatin1String("keep") && arguments[2] != QLatin1String("plain"))) {
        std::fprintf(stderr, "usage: tablornis-proof-bench --mode keep|plain WORKBOOK DOCUMENT\n");
        return 2;
    }
    const QString mode = arguments[2];
    OfficeSetup setup = OfficeSetup::forThisCopy();
    setup.sharedFolders = {QFileInfo(arguments[3]).absolutePath(), QFileInfo(arguments[4]).absolutePath()}; // it reads both
    OfficeProcess office(setup);
    int status = 0;
    try {
        const auto context = office.connect();
        const auto workbook = openHidden(context, arguments[3]);
        const auto writer = openHidden(context, arguments[4]);
        // Only the first sheet is proved; moving a cursor to the end of its used area gives the
        // last row and column, zero-based, e.g. a sheet used up to D10 gives EndRow 9 and
        // EndColumn 3.
        const auto sheet = queried<css::sheet::XSpreadsheet>(sheetsOf(workbook)->getByIndex(0), "no sheet.");
        const auto cursor = sheet->createCursor();
        queried<css::sheet::XUsedAreaCursor>(cursor, "no cursor.")->gotoEndOfUsedArea(false);
        const auto end = queried<css::sheet::XCellRangeAddressable>(cursor, "no cursor.")->getRangeAddress();
        const PasteLimits limits;
        // Rows per block are the mode's cell budget over the band's width, rounded down, e.g.
        // 100000 cells over columns 0 to 9 give 10000 rows.
        const auto rowsFor = [&](const SheetBlock &band) {
            const qint64 cells = mode == QLatin1String("plain") ? limits.plainCells : limits.tableCells;
            return static_cast<qint32>(cells / (band.lastColumn - band.firstColumn + 1));
        };
        // With no merged areas any row may end a block, so one function returning the block's own
        // last row serves as both hooks.
        const auto unmerged = [](const SheetBlock &block) { return block.lastRow; };
        // The column limit is ODT's, whatever DOCUMENT's format.
        const auto blocks = planBlocks(end.EndRow, end.EndColumn, traitsOf(DocumentFormat::Odt).columns, rowsFor, unmerged, unmerged);
        // Processor time is read around the proofs only; the difference is in clock ticks, turned
        // into seconds by sysconf(_SC_CLK_TCK).
        const long before = office.processorTime();
        QElapsedTimer timer;
        timer.start();
        QString outcome = QStringLiteral("ok");
        // Stays -1 in plain mode or when the table proof fails, so the look proof's seconds are
        // printed only once it began.
        qint64 lookStart = -1;
        try {
            const PasteProof proof(workbook, sheet, writer, blocks);
            proof.proveTables(limits.joinedCells);
            if (mode == QLatin1String("keep")) {
                lookStart = timer.elapsed();
                LookProof(context, workbook, sheet, writer, blocks, joinedTables(blocks, limits.joinedCells)).prove();
            }
        } catch (const Failure &failure) {
            // A failed proof becomes the report column; the times are still printed and both
            // documents closed.
            outcome = failure.description();
        }
        const qint64 elapsed = timer.elapsed();
        std::printf("%.3f\t%.1f\t%s", elapsed / 1000.0,
                    double(office.processorTime() - before) / double(sysconf(_SC_CLK_TCK)), qPrintable(outcome));
        if (lookStart >= 0)
            std::printf("\t%.3f", (elapsed - lookStart) / 1000.0);
        std::printf("\n");
        closeDocument(writer, "");
        closeDocument(workbook, "");
    } catch (const Failure &failure) {
        // Failures outside the proofs, such as opening a file or finding the sheet or cursor, end
        // here with status 1.
        std::fprintf(stderr, "%s\n", qPrintable(failure.description()));
        status = 1;
    }
    leaveProcess(status);
}
