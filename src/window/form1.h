#pragma once

#include "filelist/file_list_actions.h"
#include "convert/conversion_run.h"
#include "filelist/file_list_view.h"
#include "platform/pointer.h"
#include "platform/services.h"
#include "window/progress_bar.h"
#include "window/run_controls.h"
#include "window/settings_once.h"
#include "window/skin_engine.h"

#include <QCursor>
#include <QWidget>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablornis {

class OfficeProcess;
class ProgramEnd;
class RandomSource;

// What the main window works with, given by the program or by a test.
struct Form1Services {
    Prompts &prompts;
    ErrorReporter &errors;
    SettingsStore &settings;
    OfficeProcess &office;
    ProgramEnd &programEnd;
    RandomSource &random;
    QString programFolder; // the program's data folder (beside the executable in the build tree), without a closing separator
};

// The program's one window. Its controls keep their numbered names, which
// are also their object names.
class Form1 : public QWidget, public PointerState, public RunWindow, public OptionsSource {
    Q_OBJECT
public:
    explicit Form1(const Form1Services &services, QWidget *parent = nullptr);

    // Runs once, before the window is first shown.
    void Form_Load();
    // The first show: centred on the screen.
    void showCentred();

    Pointer pointer() const override { return m_pointer; }
    void setPointer(Pointer pointer) override;

    // What the conversion run reads and shows.
    int itemCount() const override;
    QString itemText(int position) const override;
    void setProgressValue(double value) override;
    void setProgressText(const QString &text) override;
    void showRunning(bool running) override;
    ConversionOptions options() const override;
    bool isConverting() const { return m_run.isConverting(); }

private:
    // Declared before the controls, which are built with them.
    Form1Services m_services;
    SettingsOnceReported m_settings;
    WindowServices m_windowServices;

public:
    FileListView *const ListView1;
    ProgressBar *const ProgressBar1;
    QPushButton *const PushButton1; // "Add Calc File(s)"
    QPushButton *const PushButton4; // "Add All Calc Files In Folder"
    QPushButton *const PushButton2; // "Start Converting"
    QPushButton *const PushButton8; // "Clear List"
    QPushButton *const PushButton9; // "Load Sample/Example Files"
    QGroupBox *const Frame2;        // "Formatting Options"
    QRadioButton *const Option1;    // "Keep Cell Format"
    QRadioButton *const Option2;    // "Remove Cell Format"
    QRadioButton *const Option3;    // "Paste As Picture"
    QLabel *const Label1;           // "Save as:"
    QComboBox *const Combo1;        // the documents' format
    QGroupBox *const Frame3;        // "Save Option"
    QRadioButton *const Option4;    // "Save results to this folder:"
    QGroupBox *const Frame4;        // the output folder and its browse button
    QLineEdit *const Text1;         // the output folder
    QPushButton *const PushButton3; // "..."
    QRadioButton *const Option5;    // "Save results in folder of original file"

public slots:
    void PushButton2_Click();
    void PushButton3_Click();
    void Option4_Click();
    void Option5_Click();
    void Combo1_Click();
    void Text1_Change();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Unload();
    void setDesignProperties();
    void connectHandlers();
    void storeOutputMode(const char *procedure);

    FileListActions m_listActions;
    ConversionRun m_run;
    RunControls m_runControls;
    StyleSheetSkinEngine SkinFramework1;
    Pointer m_pointer = Pointer::Default;
    std::optional<QCursor> m_handCursor;
};

} // namespace tablornis
