#pragma once

#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace tablornis {

// The settings as the window uses them. A change that cannot be written is
// reported once in each start, naming the file and the reason; after that
// the window goes on with the values it has, and no handler sees a failure.
class SettingsOnceReported : public SettingsStore {
public:
    SettingsOnceReported(SettingsStore &store, Prompts &prompts, QString fileName)
        : m_store(store), m_prompts(prompts), m_fileName(std::move(fileName)) {}

    QString ReadSetting(const QString &key, const QString &defaultValue) const override
    {
        return m_store.ReadSetting(key, defaultValue);
    }
    void WriteSetting(const QString &key, const QString &value) override;

private:
    // What follows the file's name in the report, from ": " or ". " to the full stop.
    QString reason(const QString &description) const;

    SettingsStore &m_store;
    Prompts &m_prompts;
    QString m_fileName;
    bool m_reported = false;
};

} // namespace tablornis
