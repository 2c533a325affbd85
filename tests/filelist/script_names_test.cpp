#include "list_fixture.h"

#include <functional>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Names in several scripts, decomposed accents (as files from some systems
// come) and typographic dashes, each a file the user expects in the list.
class ScriptNamesTest : public ListTest {
protected:
    ScriptNamesTest()
    {
        for (const QString &name : walkOrder)
            tree.file(name);
        tree.rawFile("bad\xff.ods");             // sorts before "bilans", so the walk must go on past it
        tree.rawFile("\xfe\xfd Folder/inside.ods"); // a folder that cannot be named: left out with its files
    }

    QStringList expected() const
    {
        QStringList paths;
        for (const QString &name : walkOrder)
            paths << tree.path(name);
        return paths;
    }

    // Folder by folder, level by level, names within a folder with case ignored.
    const QStringList walkOrder = {
        QStringLiteral("bilans łącznie.ods"),
        QStringLiteral("Q1 — 2024.ods"),
        QStringLiteral("Re\u0301sume\u0301.ods"),
        QStringLiteral("Q1 – 2024/plan.ods"),
        QStringLiteral("Łódź/zestawienie.ods"),
        QStringLiteral("Škoda/přehled.ods"),
        QStringLiteral("Έγγραφα/Προϋπολογισμός.ods"),
        QStringLiteral("Документы/отчёт.ods"),
        QStringLiteral("工作/预算.ods"),
        QStringLiteral("Документы/Архив/итоги.ods"),
    };
};

TEST_F(ScriptNamesTest, FolderAddAndFolderDropListEveryFileInWalkOrder)
{
    const std::vector<std::pair<const char *, std::function<void()>>> waysIn = {
        {"add folder",
         [&] {
             prompts.answerInput(QStringLiteral("ods")).answerFolder(tree.path());
             actions.PushButton4_Click();
         }},
        {"drop folder", [&] { list.ListView1_OLEDragDrop({tree.path()}); }},
    };
    for (const auto &[wayIn, run] : waysIn) {
        list.clear();
        run();
        EXPECT_EQ(items(), expected()) << wayIn;
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(errors.reports.empty());
}

} // namespace
