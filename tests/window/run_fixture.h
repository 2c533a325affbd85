/*
 * Prepares a started and shown main window with an empty temporary folder for its data, and gives
 * tests the means to make workbooks, click Start and read back what a run showed. Helpers sort the
 * prompts into error boxes, which yield their line numbers, and plain messages, which yield their
 * text. expectIdle checks the state every finished or refused run must leave behind.
 */
#pragma once

#include "window/form1_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace tablornis::testing {

// The shown main window, ready for a run: what its run shows and stores.
class StartConvertingTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        ASSERT_TRUE(data.isValid());
        start();
        window->show();
        // Prompts raised while starting are dropped, so each test sees only those caused by its
        // own actions.
        prompts.shown.clear();
    }

    // One sheet named S with C3 filled, so a converted workbook "name.ods" gives a document
    // "name_S" beside the other outputs.
    QString workbook(const QString &name)
    {
        writeWorkbook(sharedOfficeContext(), data.filePath(name),
                      {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}});
        return data.filePath(name);
    }

    void clickStart() { QTest::mouseClick(window->PushButton2, Qt::LeftButton); }

    // The line numbers of the error boxes shown, in order.
    std::vector<int> errorLines() const
    {
        std::vector<int> lines;
        // Captures the digits after "PushButton2_Click at line"; a box without them yields 0 from
        // toInt.
        static const QRegularExpression line(QStringLiteral("PushButton2_Click at line (\\d+)\r\r"));
        for (const ShownPrompt &shown : prompts.shown)
            if (shown.caption == QLatin1String("Application Error"))
                lines.push_back(line.match(shown.text).captured(1).toInt());
        return lines;
    }

    QStringList plainMessages() const
    {
        QStringList texts;
        for (const ShownPrompt &shown : prompts.shown)
            if (shown.caption == QLatin1String("Tablornis"))
                texts << shown.text;
        return texts;
    }

    QStringList listed() const
    {
        QStringList items;
        // The list view numbers its items from 1 up to count().
        for (int i = 1; i <= window->ListView1->count(); ++i)
            items << window->ListView1->text(i);
        return items;
    }

    // After a run the bar is back at zero with its own caption, the pointer is the default one,
    // the list still holds the given items, and no run is in progress.
    void expectIdle(const QStringList &items) const
    {
        EXPECT_EQ(window->ProgressBar1->value(), 0);
        EXPECT_EQ(window->ProgressBar1->text(), QStringLiteral("Progress Bar"));
        EXPECT_EQ(window->pointer(), Pointer::Default);
        EXPECT_EQ(listed(), items);
        EXPECT_FALSE(window->isConverting());
    }

    QTemporaryDir data;
};

} // namespace tablornis::testing
