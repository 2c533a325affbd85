// What a new user does: load the samples, start converting, find the documents.

#include "window/form1_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Creates the target folder and copies only the plain files of the source folder into it; any
// failed copy ends the test at once.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
}

using FirstRunTest = Form1Test;

TEST_F(FirstRunTest, SamplesLoadedAndConvertedGiveOneDocumentPerSheetWithContent)
{
    const QString samples = programFolder.filePath(QStringLiteral("Samples"));
    // The samples go into the fixture's program folder, from where PushButton9 must load them into
    // the list.
    copyFolder(QStringLiteral(TABLORNIS_SAMPLES_DIR), samples);
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());

    Form1 &form = start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    prompts.answer(Answer::No); // do not open the Samples folder
    QTest::mouseClick(form.PushButton9, Qt::LeftButton);
    const QStringList sampleFiles = QDir(samples).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // One list row is expected per sample file.
    ASSERT_EQ(form.ListView1->count(), sampleFiles.size());

    // selectAll() makes the typed path replace the preset desktop folder instead of being appended
    // to it.
    form.Text1->selectAll();
    QTest::keyClicks(form.Text1, output.path());
    QTest::mouseClick(form.PushButton2, Qt::LeftButton);

    // The last prompt shown is the summary that follows the conversion.
    EXPECT_TRUE(prompts.shown.back().text.startsWith(QStringLiteral("Done.\r\n\r\n")));
    EXPECT_TRUE(prompts.shown.back().text.endsWith(QStringLiteral("No file had failures.")));
    QStringList expected;
    for (const QString &file : sampleFiles) {
        const QString stem = QFileInfo(file).completeBaseName();
        // Each sheet read back from the source workbook decides whether a document must exist and
        // what its first table must hold.
        for (const SheetTexts &sheet : readWorkbook(sharedOfficeContext(), samples + QLatin1Char('/') + file)) {
            if (sheet.cells.size() <= 2 && sheet.cells.front().size() <= 2)
                continue; // within A1:B2: nothing to carry over
            // Documents are named from the workbook stem and the sheet name, so book.ods with a
            // sheet Sales gives book_Sales.odt.
            const QString document = stem + QLatin1Char('_') + sheet.name + QStringLiteral(".odt");
            expected << document;
            const auto content = readTextDocument(sharedOfficeContext(), output.filePath(document));
            EXPECT_EQ(content.firstTable, sheet.cells) << qPrintable(document);
        }
    }
    // Both lists are sorted the same case-insensitive way, so any extra or missing document in the
    // output folder fails the comparison.
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(QDir(output.path()).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name | QDir::IgnoreCase),
              expected);
    // At least four documents keep the comparison from passing on nearly empty samples.
    EXPECT_GE(expected.size(), 4);
}

} // namespace
