/*
 * Gives the conversion tests a temporary folder with an "out" subfolder, a TestWindow that serves
 * as the run's window, options source and pointer, scripted prompts, a collecting reporter, and a
 * ConversionRun wired to them all. TestWindow records what the run writes: every progress value,
 * each running flag, the pointer and the progress text. It can also call a test's callback at
 * every text change, so a test can act in the middle of a run. Helpers write workbooks into the
 * folder, build a run with a chosen paste size, list the .odt files written and check that the
 * window went back to idle.
 */
#pragma once

#include "convert/conversion_run.h"
#include "support/collecting_reporter.h"
#include "support/office_fixture.h"
#include "support/scripted_prompts.h"
#include "support/workbooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace tablornis::testing {

// The parts of the main window the run works with, kept in plain members.
class TestWindow : public RunWindow, public OptionsSource, public PointerState {
public:
    QStringList items;
    ConversionOptions current;
    // Starts at -1, so a run that never touched the bar fails the idle check, which expects 0.
    double progress = -1;
    std::vector<double> values; // every value the bar took
    // Matches the idle text that expectIdleAfterwards and the refusal test expect to find again
    // after a run.
    QString progressText = QStringLiteral("Progress Bar");
    Pointer shown = Pointer::Default;
    // Called from setProgressText after the text is stored, so it reads the new text and may
    // click, change options or edit items in the middle of a run.
    std::function<void()> onProgressText; // runs while the run is under way
    std::vector<bool> runningShown;

    int itemCount() const override { return static_cast<int>(items.size()); }
    QString itemText(int position) const override
    {
        // Positions are 1-based. With two items, positions 1 and 2 return text, while 0 and 3
        // throw Failure, which is how a test makes an entry vanish during a run.
        if (position < 1 || position > items.size())
            throw Failure(QStringLiteral("Index out of bounds"));
        return items[position - 1];
    }
    void setProgressValue(double value) override
    {
        progress = value;
        values.push_back(value);
    }
    void setProgressText(const QString &text) override
    {
        progressText = text;
        if (onProgressText)
            onProgressText();
    }
    void showRunning(bool running) override { runningShown.push_back(running); }
    ConversionOptions options() const override { return current; }
    Pointer pointer() const override { return shown; }
    void setPointer(Pointer pointer) override { shown = pointer; }
};

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        // text1 is the output folder. Tests clear it or point it elsewhere to exercise the other
        // cases.
        window.current.text1 = dir.filePath(QStringLiteral("out"));
    }

    QString goodWorkbook(const QString &name)
    {
        writeWorkbook(sharedOfficeContext(), dir.filePath(name),
                      {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}});
        return dir.filePath(name);
    }

    // A workbook whose sheets named `large` hold 40 rows of 5 cells, and
    // the others one cell.
    QString workbookOf(const QString &name, const QStringList &sheets, const QStringList &large)
    {
        std::vector<SheetData> data;
        for (const QString &sheet : sheets) {
            SheetData each{sheet, {{QStringLiteral("C3"), sheet}}};
            // Only sheets named in `large` get the 40 block entries of 5 cells, giving 200 cells.
            // The progress tests count against that total.
            if (large.contains(sheet))
                for (int row = 0; row < 40; ++row)
                    each.block.push_back({5, QStringLiteral("%1%2").arg(sheet).arg(row)});
            data.push_back(each);
        }
        writeWorkbook(sharedOfficeContext(), dir.filePath(name), data);
        return dir.filePath(name);
    }

    // A run in "Remove Cell Format" whose pastes carry `cells` cells each.
    ConversionRun::Parts inBlocksOf(qint64 cells)
    {
        window.current.option1 = false;
        window.current.option2 = true;
        PasteLimits limits;
        // plainCells sets how many cells one paste carries. For example, 50 splits a 200-cell
        // sheet into 4 pastes and 25 splits it into 8.
        limits.plainCells = cells;
        // The window is passed three times, once for each of its roles. The limits come last,
        // after the office.
        return {window, window, window, prompts, reporter, sharedOffice(), limits};
    }

    QStringList outputs(const QString &folder = QStringLiteral("out")) const
    {
        // Sorted by name, so comparisons with a literal list do not depend on directory order.
        return QDir(dir.filePath(folder)).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
    }

    void expectIdleAfterwards(const QStringList &items)
    {
        EXPECT_EQ(window.progress, 0);
        EXPECT_EQ(window.progressText, QStringLiteral("Progress Bar"));
        EXPECT_EQ(window.shown, Pointer::Default);
        EXPECT_EQ(window.items, items);
        EXPECT_FALSE(run.isConverting());
    }

    QTemporaryDir dir;
    TestWindow window;
    ScriptedPrompts prompts;
    CollectingReporter reporter;
    // Built without limits, so this run uses whatever ConversionRun defaults to. Tests that need
    // set paste sizes build their own run through inBlocksOf.
    ConversionRun run{{window, window, window, prompts, reporter, sharedOffice()}};
};

} // namespace tablornis::testing
