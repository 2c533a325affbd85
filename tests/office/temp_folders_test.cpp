// The folders the office's pipes and the program's own temporary files
// need, told before any office starts. A read-only /tmp is tried by
// tests/commandline/read_only_tmp_test.cpp in a mount namespace of its own.

#include "office/temp_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

TEST(TempFolders, PipesGoWhereTheOfficeMakesThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString otherMissing = dir.filePath(QStringLiteral("also-missing"));
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    EXPECT_EQ(pipeFolderProblem(dir.path(), missing), QString());
    // The office takes the second folder when the first cannot be written.
    EXPECT_EQ(pipeFolderProblem(missing, dir.path()), QString());
    const QString neither = pipeFolderProblem(missing, otherMissing);
    EXPECT_TRUE(neither.startsWith(QStringLiteral("LibreOffice cannot make its pipes in \"%1\": No such file or directory")
                                       .arg(missing)))
        << qPrintable(neither);
    EXPECT_TRUE(neither.contains(QStringLiteral("(nor in \"%1\"").arg(otherMissing))) << qPrintable(neither);
    EXPECT_TRUE(pipeFolderProblem(file.fileName(), otherMissing).contains(QStringLiteral("Not a directory")));
    // A pipe's path has a bound of its own (108 bytes).
    const QString deep = dir.filePath(QString(100, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(deep));
    EXPECT_TRUE(pipeFolderProblem(deep, otherMissing).contains(QStringLiteral("too long"))) << qPrintable(deep);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
        << "the probe is left behind";
}

TEST(TempFolders, ATemporaryFolderThatTakesNoFileIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(tempFolderProblem(dir.path()), QString());
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(tempFolderProblem(missing),
              QStringLiteral("the temporary folder \"%1\" (TMPDIR) cannot be written: No such file or directory").arg(missing));
}

} // namespace
