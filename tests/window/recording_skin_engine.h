/*
 * A SkinEngine for tests that turns each call into one line of text in calls, so a test can
 * compare the whole call sequence as a string list. flags sets what optionFlags reports. onLoad
 * lets a test look at the window, or throw, at the moment of loading.
 */
#pragma once

#include "window/skin_engine.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace tablornis::testing {

// Writes down every call the engine gets, in order.
class RecordingSkinEngine : public SkinEngine {
public:
    void loadFile(const QString &path, const QString &variant) override
    {
        calls << QStringLiteral("load %1 '%2'").arg(path, variant);
        if (onLoad)
            onLoad();
    }
    int optionFlags() const override
    {
        // Reading the flags is recorded as well, which is why calls is mutable: optionFlags is
        // const.
        calls << QStringLiteral("read flags %1").arg(flags);
        return flags;
    }
    void setOptionFlags(int value) override { calls << QStringLiteral("write flags %1").arg(value); }
    void setStyleDialogs(bool on) override { calls << QStringLiteral("style dialogs %1").arg(on); }
    void setUniformBaseStyle(bool on) override { calls << QStringLiteral("uniform base style %1").arg(on); }
    void applyTo(QWidget &window) override { calls << QStringLiteral("apply to %1").arg(window.objectName()); }

    int flags = 0;                 // what the engine reports
    // The hook runs after the load line is recorded, so an engine that throws here still leaves
    // exactly one entry in calls.
    std::function<void()> onLoad;  // runs at the load, may throw
    mutable QStringList calls;
};

} // namespace tablornis::testing
