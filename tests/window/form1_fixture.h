/*
 * Provides the gtest fixture shared by the main-window tests: each test gets a temporary config
 * folder that user-scope INI settings are redirected to, a temporary program folder, scripted
 * prompts, a counting program end and a fixed random source, all handed to Form1 through
 * Form1Services. SetUp must run before create() or start(), because it sets the settings path.
 * stored() and store() reach the settings file directly under the Tablornis group, so tests can
 * seed values before start() and check what the window wrote afterwards.
 */
#pragma once

#include "platform/error_box.h"
#include "platform/program_end.h"
#include "platform/settings_store.h"
#include "window/form1.h"
#include "window/home_page.h"
#include "support/office_fixture.h"
#include "support/scripted_prompts.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tablornis::testing {

class RecordingEnd : public ProgramEnd {
public:
    // Counts calls instead of ending the process, so a test can check how many times an end was
    // asked for.
    void endProgram() override { ++ends; }
    int ends = 0;
};

class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(double value) : value(value) {}
    // Always returns the value given at construction, 0.5 in this fixture.
    double next() override { return value; }
    double value;
};

// The main window with a real settings file in a temporary config folder,
// scripted dialogs and the shared office.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(programFolder.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    }

    Form1 &create()
    {
        // Each call destroys the previous window and replaces it, so calling start() again stands
        // for a restart; references to the old window become invalid.
        window = std::make_unique<Form1>(
            Form1Services{prompts, errors, settings, sharedOffice(), programEnd, random, programFolder.path()});
        return *window;
    }

    // A new window through its load handler, as at every start.
    Form1 &start()
    {
        create().Form_Load();
        return *window;
    }

    static QString stored(const QString &key)
    {
        // A missing key reads as the literal <absent>, which lets tests tell a missing key from an
        // empty one.
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kestrafel"))
            .value(QStringLiteral("Tablornis/") + key, QStringLiteral("<absent>"))
            .toString();
    }

    static void store(const QString &key, const QString &value)
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kestrafel"));
        settings.setValue(QStringLiteral("Tablornis/") + key, value);
    }

    QTemporaryDir config;
    QTemporaryDir programFolder;
    UserSettingsStore settings;
    ScriptedPrompts prompts;
    // Members are built in declaration order, so prompts exists before errors is constructed from
    // it.
    ErrorBox errors{prompts};
    RecordingEnd programEnd;
    FixedRandom random{0.5};
    // Declared last, the window is destroyed first, before the services it was given.
    std::unique_ptr<Form1> window;
};

} // namespace tablornis::testing
