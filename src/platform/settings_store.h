#pragma once

#include <QString>

namespace tablornis {

// The per-user settings of the program: application "Kestrafel", section
// "Tablornis", every value a text. Written and flushed at once.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or the default when the key is absent (present but empty reads "").
    virtual QString ReadSetting(const QString &key, const QString &defaultValue) const = 0;
    virtual void WriteSetting(const QString &key, const QString &value) = 0;
};

// The store in the user's configuration folder ($XDG_CONFIG_HOME/Kestrafel.ini).
// A write that fails changes nothing, so later reads go on working.
class UserSettingsStore : public SettingsStore {
public:
    QString ReadSetting(const QString &key, const QString &defaultValue) const override;
    void WriteSetting(const QString &key, const QString &value) override;
    static QString fileName();
};

// "True"/"False" in any case, or a decimal number (0 is false). Anything else
// cannot be read as a Boolean and fails.
bool readBoolean(const QString &text);
QString booleanText(bool value);

} // namespace tablornis
