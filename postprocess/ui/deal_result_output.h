#pragma once
// CDealResultOutput, the corrected-output dialog: sampling files chosen by the user are corrected
// one by one on the run's worker (correction_run_table.h) while the list shows each file as
// waiting, in progress or done with its result files.
//
// Threads: the dialog lives on the user-interface thread. The run copies its inputs at the start;
// everything the user could change under it (files, switches, stations, datum, formats, text size)
// is disabled until it ends. Closing during a run asks, stops it after the file in progress and
// waits. Every message is shown on this thread.
#include <QDialog>

#include <filesystem>
#include <functional>

#include "postprocess/ui/correction_run_table.h"
#include "postprocess/ui/correction_switches.h"
#include "postprocess/ui/result_format_box.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace postprocess::ui {

// What the dialog reads of the main frame.
struct ResultOutputContext {
    std::filesystem::path adjustDir;
    std::filesystem::path dataDir;    // first folder of the open dialog
    std::filesystem::path formatFile; // dealformat.fmt
};

class CDealResultOutput : public QDialog {
public:
    explicit CDealResultOutput(ResultOutputContext context, QWidget* parent = nullptr);

    // "打开文件": ChooseFiles, then the list of those files.
    void OnOpenFile();
    void OpenFiles(const std::vector<std::filesystem::path>& files);
    // "开始改正"; false when the run was refused or not wanted.
    bool OnStart();
    // "停止改正": asks, then the run ends after the file in progress.
    void OnStop() { m_files->OnStop(); }
    bool IsRunning() const { return m_files->IsRunning(); }
    // Blocks until the worker has ended and its reports have been shown.
    void WaitForRun() { m_files->Wait(); }

    CorrectionRunTable* FileList() const { return m_files; }
    QListWidget* StationList() const { return m_stations; }
    QCheckBox* Switch(int i) const; // coord, depth, sounder, speed, tide
    CorrectionSwitchPanel* Switches() const { return m_switches; }
    QLineEdit* Datum() const { return m_datum; }
    QLineEdit* TextSize() const { return m_formatBox->TextSize(); }
    QComboBox* Formats() const { return m_formatBox->Combo(); }
    ResultFormatBox* FormatBox() const { return m_formatBox; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* OpenButton() const { return m_open; }
    QString FolderText() const;

    DealPrompts prompts;
    // The open dialog; tests replace it.
    std::function<std::vector<std::filesystem::path>()> ChooseFiles;

    // Esc and the close box: while a run goes on, asks, stops it after the file in progress and waits.
    void reject() override;

private:
    void build();
    bool readNumber(QLineEdit* edit, double& value);
    void setRunning(bool running);

    ResultOutputContext m_context;
    std::vector<std::filesystem::path> m_inputFiles;

    CorrectionRunTable* m_files = nullptr;
    QListWidget* m_stations = nullptr;
    CorrectionSwitchPanel* m_switches = nullptr;
    QCheckBox* m_tide = nullptr;
    ResultFormatBox* m_formatBox = nullptr;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_datum = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace postprocess::ui
