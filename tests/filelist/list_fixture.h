#pragma once

#include "filelist/file_list_actions.h"
#include "platform/settings_store.h"
#include "support/collecting_reporter.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tablornis::testing {

// The main window's pointer, with every value it was given.
class TestPointer : public PointerState {
public:
    Pointer pointer() const override { return m_pointer; }
    void setPointer(Pointer pointer) override
    {
        m_pointer = pointer;
        history.push_back(pointer);
    }
    std::vector<Pointer> history;

private:
    Pointer m_pointer = Pointer::Default;
};

// A real folder tree in a temporary folder.
class Tree {
public:
    Tree();
    // The tree's root, or a path below it, without a closing separator.
    QString path(const QString &relative = {}) const;
    // Makes a file (and the folders above it) and returns its path.
    QString file(const QString &relative, QFile::Permissions permissions = ownerWritable);
    QString folder(const QString &relative);
    // A symbolic link at relative pointing to target.
    QString link(const QString &relative, const QString &target);
    // Makes a file from a name given as raw bytes, which need not be valid
    // UTF-8 and so cannot be held in a QString (folders above made too).
    void rawFile(const QByteArray &relative);
    // Takes every permission from a folder until the tree goes away.
    QString lock(const QString &relative);
    ~Tree();

    static constexpr QFile::Permissions ownerWritable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    static constexpr QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

private:
    QTemporaryDir m_dir;
    QStringList m_locked;
};

// Runs as an ordinary user while it lives, so that folder permissions hold
// when the tests run as root too.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

private:
    bool m_wasRoot = false;
};

// A file list with its button handlers, real settings in a temporary folder
// and scripted prompts.
class ListTest : public ::testing::Test {
protected:
    ListTest();

    QStringList items() const;
    QString programFolder() const { return m_program.path(); }

    QTemporaryDir m_config;
    QTemporaryDir m_program;
    ScriptedPrompts prompts;
    CollectingReporter errors;
    UserSettingsStore settings;
    TestPointer pointer;
    WindowServices services{prompts, errors, settings, pointer, m_program.path()};
    FileListView list{services};
    FileListActions actions{list, services};
    Tree tree;
};

} // namespace tablornis::testing
