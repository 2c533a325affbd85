#pragma once

#include <QString>

class QWidget;

namespace tablornis {

// The engine that gives the main window its skin. The calls come in a fixed
// order: load the file, adjust the option flags, set the two switches, apply
// to the window.
class SkinEngine {
public:
    // Option flags.
    static constexpr int StyledBackground = 1; // the window paints the skin's background itself

    virtual ~SkinEngine() = default;
    // Reads the skin at path; variant names a second file in the same folder
    // whose rules go over the first ("" for none). Throws Failure when unreadable.
    virtual void loadFile(const QString &path, const QString &variant) = 0;
    virtual int optionFlags() const = 0;
    virtual void setOptionFlags(int flags) = 0;
    // The skin also reaches the program's dialogs and message boxes.
    virtual void setStyleDialogs(bool on) = 0;
    // The same base style under the skin on every desktop.
    virtual void setUniformBaseStyle(bool on) = 0;
    virtual void applyTo(QWidget &window) = 0;
};

// The program's own engine: the skin file is a Qt style sheet.
class StyleSheetSkinEngine : public SkinEngine {
public:
    void loadFile(const QString &path, const QString &variant) override;
    int optionFlags() const override { return m_flags; }
    void setOptionFlags(int flags) override { m_flags = flags; }
    void setStyleDialogs(bool on) override { m_styleDialogs = on; }
    void setUniformBaseStyle(bool on) override { m_uniformBaseStyle = on; }
    void applyTo(QWidget &window) override;

    const QString &styleSheet() const { return m_styleSheet; }

private:
    QString m_styleSheet;
    int m_flags = 0;
    bool m_styleDialogs = false;
    bool m_uniformBaseStyle = false;
};

} // namespace tablornis
