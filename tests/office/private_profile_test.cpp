/*
 * Checks that the office the program starts runs with spell checking, word completion and
 * recalculation on opening turned off, while a user's own profile under a temporary home stays
 * byte for byte as it was. A second test points TABLORNIS_OFFICE_PROFILE at a prepared template
 * and checks that a missing path is not taken and that the template stays unchanged. A third
 * checks how memoryShare divides one machine's memory. The helper setting reads one value from a
 * running office's configuration. The helper filesUnder takes a snapshot of a folder tree, so a
 * snapshot from before a run can be compared with one from after it.
 */
#include "transfer/sheet_transfer.h"
#include "office/office_process.h"
#include "office/office_setup.h"
#include "office/office_start.h"
#include "platform/trap.h"
#include "support/collecting_reporter.h"
#include "support/office_fixture.h"
#include "support/workbooks.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XNameAccess.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The user's own office settings: automatic spelling and word completion on,
// and workbooks worked out again as they open.
const QByteArray usersSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Linguistic/SpellChecking"><prop oor:name="IsSpellAuto" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/AutoFunction/Completion"><prop oor:name="Enable" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";

// Reads one property of one configuration node from the office behind the context, so the test
// sees the settings that office actually uses; the caller's get<T> extracts the typed value.
css::uno::Any setting(const css::uno::Reference<css::uno::XComponentContext> &office, const char *path, const char *name)
{
    // The provider takes its arguments as a sequence of Any, each wrapping a NamedValue;
    // "nodepath" names the node to open.
    const css::beans::NamedValue node{"nodepath", css::uno::Any(rtl::OUString::createFromAscii(path))};
    const css::uno::Any argument(node);
    const auto access = css::configuration::theDefaultProvider::get(office)->createInstanceWithArguments(
        "com.sun.star.configuration.ConfigurationAccess", css::uno::Sequence<css::uno::Any>(&argument, 1));
    // UNO_QUERY_THROW turns a missing interface into an exception instead of a null reference, so
    // the test fails loudly.
    const css::uno::Reference<css::container::XNameAccess> values(access, css::uno::UNO_QUERY_THROW);
    return values->getByName(rtl::OUString::createFromAscii(name));
}

// Every file under the folder with its content.
std::map<QString, QByteArray> filesUnder(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden is included and subfolders are walked, so dot-files deep in the profile are compared
    // too; keys are full paths, so an added, removed or renamed file changes the map.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        // A failed open is not checked; such a file is recorded with empty content.
        file.open(QIODevice::ReadOnly);
        files[it.filePath()] = file.readAll();
    }
    return files;
}

// The user's file turns on every setting checked below, so reading false or 1 shows that the
// program's office did not take that profile.
TEST(PrivateProfile, TheOfficeWorksWithoutSpellingCompletionAndRecalculationOnOpeningAndTheUsersOwnSettingsStayAsTheyAre)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral(".config"));
    const QString userProfile = config + QStringLiteral("/libreoffice/4/user");
    // The profile is laid out under the temporary .config, where the office keeps its per-user
    // profile.
    ASSERT_TRUE(QDir().mkpath(userProfile));
    QFile own(userProfile + QStringLiteral("/registrymodifications.xcu"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(usersSettings);
    own.close();
    // Snapshot taken before any office starts, including the settings file just written.
    const auto before = filesUnder(config);
    // The office the program starts sees this home, as a user's would.
    qputenv("HOME", QFile::encodeName(home.path()));
    // These environment changes last for the rest of the test process and are not undone here.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));

    {
        // The inner block destroys the office before the final comparison, so files it writes
        // while closing are counted.
        OfficeProcess office(OfficeSetup::forThisCopy());
        const auto context = office.connect();
        EXPECT_FALSE(setting(context, "/org.openoffice.Office.Linguistic/SpellChecking", "IsSpellAuto").get<bool>());
        EXPECT_FALSE(setting(context, "/org.openoffice.Office.Writer/AutoFunction/Completion", "Enable").get<bool>());
        // CollectWords is not in the user's file, yet it must also be off.
        EXPECT_FALSE(setting(context, "/org.openoffice.Office.Writer/AutoFunction/Completion", "CollectWords").get<bool>());
        // 1: never worked out again as they open.
        EXPECT_EQ(setting(context, "/org.openoffice.Office.Calc/Formula/Load", "OOXMLRecalcMode").get<sal_Int32>(), 1);
        EXPECT_EQ(setting(context, "/org.openoffice.Office.Calc/Formula/Load", "ODFRecalcMode").get<sal_Int32>(), 1);

        // A sheet of several blocks converts whole with these settings.
        std::vector<std::vector<QString>> grid(200, std::vector<QString>(5));
        // 200 rows of 5 columns make 1000 cells against a limit of 250 table cells, so the
        // transfer has to paste in more than one piece and still produce one table.
        for (int row = 0; row < 200; ++row)
            for (int column = 0; column < 5; ++column)
                grid[row][column] = QStringLiteral("r%1c%2").arg(row + 1).arg(column + 1);
        const QString book = home.filePath(QStringLiteral("blocks.ods"));
        // The program's office sees nothing of that home: the test's own writes and reads.
        writeWorkbook(sharedOfficeContext(), book, {{QStringLiteral("B"), {}, false, {}, grid}});
        FixedOptions options;
        // text1 is set to the home folder, and the result is then looked for there.
        options.value.text1 = home.path();
        PasteLimits limits;
        limits.tableCells = 250;
        // Progress is ignored; the second callback pumps Qt events while the conversion waits.
        SheetTransfer transfer(office, options, [](double) {}, [] { QCoreApplication::processEvents(); }, limits);
        CollectingReporter reporter;
        Trap trap(reporter, QStringLiteral("test"));
        transfer.convertFile(trap, book);
        // Any reported line, warning or error, fails the test.
        EXPECT_TRUE(reporter.lines().empty());
        // The output is named after the workbook and its one sheet, B.
        const auto content = readTextDocument(sharedOfficeContext(), home.filePath(QStringLiteral("blocks_B.odt")));
        // ASSERT rather than EXPECT, so that tableEnds[0] below is only read when it exists.
        ASSERT_EQ(content.tableEnds.size(), 1u);
        EXPECT_EQ(content.tableEnds[0].rows, 200);
        EXPECT_EQ(content.tableEnds[0].last, grid.back());
    }
    // Compares contents as well as names, so even a touched-up value in the user's profile fails.
    EXPECT_EQ(filesUnder(config), before);
}

// As the container image has it: a profile made beforehand, which every
// office copies as it is, without a lock or a profile of its own beside it.
TEST(PrivateProfile, APreparedProfileIsCopiedAsItIs)
{
    QTemporaryDir image;
    ASSERT_TRUE(image.isValid());
    const QString prepared = image.filePath(QStringLiteral("office-profile"));
    const std::atomic_bool givenUp{false};
    // The template is built once with the office found on this machine; givenUp stays false, so
    // the build is never abandoned.
    ASSERT_TRUE(makeProfileTemplate(findSoffice(), prepared, {}, 0, givenUp));
    // The snapshot covers the template, so any write by the later office into it shows up.
    const auto before = filesUnder(image.path());

    qputenv("TABLORNIS_OFFICE_PROFILE", QFile::encodeName(image.filePath(QStringLiteral("missing"))));
    // A variable naming a path that does not exist must not become the template folder.
    EXPECT_NE(OfficeSetup::forThisCopy().templateDir, image.filePath(QStringLiteral("missing")));
    qputenv("TABLORNIS_OFFICE_PROFILE", QFile::encodeName(prepared));
    {
        OfficeProcess office(OfficeSetup::forThisCopy());
        EXPECT_EQ(office.setup().templateDir, prepared);
        // A connected context shows that the office started from the copied template.
        EXPECT_TRUE(office.connect().is());
    }
    // Unset before the last check, so later tests in this process see no override.
    qunsetenv("TABLORNIS_OFFICE_PROFILE");
    EXPECT_EQ(filesUnder(image.path()), before);
}

TEST(PrivateProfile, TheOfficesOfOneRunShareTheMachinesMemory)
{
    constexpr qint64 gigabyte = 1024LL * 1024 * 1024;
    struct Case {
        int offices;
        qint64 each;
    };
    for (const Case &c : {Case{1, 12 * gigabyte}, Case{2, 9 * gigabyte}, Case{4, 4 * gigabyte + gigabyte / 2},
                          Case{0, 12 * gigabyte}}) {
        EXPECT_EQ(memoryShare(24 * gigabyte, c.offices), c.each) << c.offices;
        // For 0 offices the product counts one office, as in the 1 case. Worked: 2 × 9 = 18 and 4
        // × 4.5 = 18, both under the machine's 24 GiB.
        EXPECT_LT(memoryShare(24 * gigabyte, c.offices) * std::max(1, c.offices), 24 * gigabyte) << c.offices;
    }
}

} // namespace
