#pragma once

#include "transfer/conversion_options.h"
#include "transfer/sheet_transfer.h"
#include "platform/wait_seconds.h"
#include "support/collecting_reporter.h"
#include "support/office_fixture.h"
#include "support/workbooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tablornis::testing {

// A paste mode by the options that choose it.
struct PasteMode {
    const char *name;
    bool option1, option2, option3;
};
inline constexpr PasteMode pasteModes[] = {
    {"keep", true, false, false}, {"plain", false, true, false}, {"picture", false, false, true}};

// A temporary folder with an "out" folder that the options name, real
// workbooks written by the shared office, and the reports of the traps.
class TransferFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(outDir());
        options.value.text1 = outDir();
    }

    QString outDir() const { return dir.filePath(QStringLiteral("out")); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QString workbook(const QString &name, const std::vector<SheetData> &sheets, const QString &password = {})
    {
        writeWorkbook(sharedOfficeContext(), path(name), sheets, password);
        return path(name);
    }

    // A workbook with one sheet "S" holding "x" in C3.
    QString goodWorkbook(const QString &name)
    {
        return workbook(name, {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}});
    }

    // Chooses the mode, with the results in a folder of its name; returns the folder.
    QString useMode(const PasteMode &mode)
    {
        const QString folder = outDir() + QLatin1Char('/') + QString::fromUtf8(mode.name);
        QDir().mkpath(folder);
        options.value.option1 = mode.option1;
        options.value.option2 = mode.option2;
        options.value.option3 = mode.option3;
        options.value.text1 = folder;
        return folder;
    }

    // Converts one file in the mode, with the paste limits given; returns what the trap reported.
    std::vector<int> convertIn(const PasteMode &mode, const QString &file, PasteLimits limits = {})
    {
        useMode(mode);
        SheetTransfer transfer(sharedOffice(), options, [](double seconds) { WaitSeconds(seconds); },
                               [] { QCoreApplication::processEvents(); }, limits);
        Trap trap(reporter, QStringLiteral("test"));
        transfer.convertFile(trap, file);
        return reporter.lines();
    }

    // A document stored in the mode's folder, opened again.
    TextDocumentContent stored(const PasteMode &mode, const QString &name)
    {
        return readTextDocument(sharedOfficeContext(),
                                outDir() + QLatin1Char('/') + QString::fromUtf8(mode.name) + QLatin1Char('/') + name);
    }

    QString firstReport() const { return reporter.reports.empty() ? QString() : reporter.reports.front().description; }

    static QStringList outputs(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    FixedOptions options;
    CollectingReporter reporter;
};

} // namespace tablornis::testing
