#include "office/office_leftovers.h"
#include "office/office_process.h"
#include "office/staged_source.h"
#include "office/document_calls.h"
#include "platform/failure.h"
#include "support/office_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

ino_t inode(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The workbook, opened hidden by the office; null when it cannot be.
css::uno::Reference<css::lang::XComponent> opened(const css::uno::Reference<css::uno::XComponentContext> &office,
                                                  const QString &path)
{
    try {
        return openDocument(office, path);
    } catch (const css::uno::Exception &) {
        return {};
    } catch (const Failure &) {
        return {};
    }
}

} // namespace

// A file is handed over in a folder of its own under its own name: as a hard
// link on the same file system (a link named is followed), as a copy on
// another; the folder goes with the handing over.
TEST(StagedSource, AFileIsHandedOverAsAHardLinkOrACopyInAFolderOfItsOwn)
{
    QTemporaryDir dir;
    QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/tablornis-staged-XXXXXX"));
    ASSERT_TRUE(dir.isValid() && otherFileSystem.isValid());
    const QString sources = dir.filePath(QStringLiteral("sources"));
    const QString plain = dir.filePath(QStringLiteral("a book #1.ods"));
    const QString elsewhere = otherFileSystem.filePath(QStringLiteral("other.ods"));
    for (const QString &file : {plain, elsewhere}) {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write("cells") == 5);
    }
    ASSERT_TRUE(QFile::link(plain, dir.filePath(QStringLiteral("named.ods"))));

    const struct {
        QString source;
        bool linked;
    } cases[] = {{plain, true}, {dir.filePath(QStringLiteral("named.ods")), true}, {elsewhere, false}};
    for (const auto &handed : cases) {
        QString folder;
        {
            const StagedSource staged(handed.source, sources);
            folder = QFileInfo(staged.path()).path();
            EXPECT_EQ(QFileInfo(staged.path()).fileName(), QFileInfo(handed.source).fileName());
            EXPECT_EQ(QFileInfo(folder).path(), sources);
            EXPECT_FALSE(QFileInfo(staged.path()).isSymLink());
            QFile copy(staged.path());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), "cells");
            EXPECT_EQ(inode(staged.path()) == inode(handed.source), handed.linked) << qPrintable(handed.source);
        }
        EXPECT_FALSE(QFileInfo::exists(folder)) << qPrintable(handed.source);
    }
    EXPECT_THROW(StagedSource(dir.filePath(QStringLiteral("missing.ods")), sources), Failure);
}

// The office opens a file handed to it, and not the same file where it lies:
// the user's folders are not there for it.
TEST(OfficeFiles, AnOfficeOpensAFileHandedToItAndNoneOfTheUsersFolders)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.ods"));
    writeWorkbook(sharedOfficeContext(), book, {{QStringLiteral("S"), {{QStringLiteral("A1"), QStringLiteral("x")}}}});
    ASSERT_TRUE(QFileInfo::exists(book));

    OfficeProcess office(OfficeSetup::forThisCopy());
    const auto context = office.connect();
    EXPECT_FALSE(opened(context, book).is());
    const StagedSource staged(book, officeSourcesDir(office.setup().profileDir));
    const auto workbook = opened(context, staged.path());
    ASSERT_TRUE(workbook.is());
    EXPECT_EQ(readWorkbook(context, staged.path()).front().cells, (std::vector<std::vector<QString>>{{QStringLiteral("x")}}));
    closeDocument(workbook, "no workbook.");
    office.endInOrder();
}
