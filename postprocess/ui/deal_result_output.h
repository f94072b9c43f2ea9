#pragma once
// CDealResultOutput, the corrected-output dialog: sampling files chosen by the user are corrected
// one by one on the run's worker (postprocess/correction_run.h) while the list shows each file as
// waiting, in progress or done with its result files.
//
// Threads: the dialog lives on the user-interface thread. The run copies its inputs at the start;
// everything the user could change under it (files, switches, stations, datum, format, text size)
// is disabled until it ends. The worker's reports are queued to this thread, never waited for, so
// closing can stop the run and wait for the file in progress without a deadlock. Every message is
// shown on this thread.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>

#include "postprocess/adjust_files.h"
#include "postprocess/correction_run.h"
#include "postprocess/deal_format.h"
#include "postprocess/ui/deal_prompts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace postprocess::ui {

// What the dialog reads of the main frame.
struct ResultOutputContext {
    std::filesystem::path adjustDir;
    std::filesystem::path dataDir;    // first folder of the open dialog
    std::filesystem::path formatFile; // dealformat.fmt
};

namespace result_text {
inline constexpr std::string_view kWaiting = "未处理";
inline constexpr std::string_view kInProgress = "正在进行改正...";
inline constexpr std::string_view kDone = "处理完毕";
inline constexpr std::string_view kAllDone = "全部文件处理完毕";
inline constexpr std::string_view kNoStation = "验潮站数目不能少于1个!";
inline constexpr std::string_view kNoTide = "没有验潮站，确定使用无验潮模式?";
inline constexpr std::string_view kStop = "确定要终止数据处理吗?";
inline constexpr std::string_view kCloseRunning = "正在进行改正，确定要终止数据处理并关闭吗?";
inline constexpr std::string_view kNotANumber = "请输入一个数字.";
} // namespace result_text

// The format box: the three built-in formats, then the user formats; a format wants a DXF text
// size when its name holds "dxf" in any case.
QStringList FormatBoxTexts(const std::vector<DealFormatFileStruct>& formats);
bool FormatWantsTextSize(const QString& formatText);

class CDealResultOutput : public QDialog {
public:
    explicit CDealResultOutput(ResultOutputContext context, QWidget* parent = nullptr);
    ~CDealResultOutput() override;

    // "打开文件": ChooseFiles, then the list of those files.
    void OnOpenFile();
    void OpenFiles(const std::vector<std::filesystem::path>& files);
    // "开始改正"; false when the run was refused or not wanted.
    bool OnStart();
    // "停止改正": asks, then the run ends after the file in progress.
    void OnStop();
    bool IsRunning() const { return m_run && m_run->IsRunning(); }
    // Blocks until the worker has ended and its reports have been shown.
    void WaitForRun();

    QTableWidget* FileList() const { return m_files; }
    QListWidget* StationList() const { return m_stations; }
    QCheckBox* Switch(int i) const { return m_switches[std::size_t(i)]; } // coord, depth, sounder, speed, tide
    QLineEdit* Datum() const { return m_datum; }
    QLineEdit* TextSize() const { return m_textSize; }
    QComboBox* Formats() const { return m_format; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* OpenButton() const { return m_open; }
    QString FolderText() const;

    DealPrompts prompts;
    // The open dialog; tests replace it.
    std::function<std::vector<std::filesystem::path>()> ChooseFiles;
    // Opens the system-error dialog of a switch (0 coord, 1 depth, 2 sounder, 3 speed); true when
    // it was accepted. Tests replace it.
    std::function<bool(int)> EditTable;

    // Esc and the close box: while a run goes on, asks, stops it after the file in progress and waits.
    void reject() override;

private:
    void build();
    void loadSwitches();
    void saveSwitches();
    void onSwitch(int i);
    void showTextSize();
    bool readNumber(QLineEdit* edit, double& value);
    void setRunning(bool running);
    // Asks whether a running run may be stopped for closing; stops it and waits.
    bool mayClose();
    void fileStarted(int index);
    void fileDone(const CorrectionFileResult& result);
    void finished();

    ResultOutputContext m_context;
    DealFormatList m_formatList;
    std::vector<std::filesystem::path> m_inputFiles;
    std::unique_ptr<CorrectionRun> m_run;

    QTableWidget* m_files = nullptr;
    QListWidget* m_stations = nullptr;
    std::vector<QCheckBox*> m_switches;
    std::vector<QPushButton*> m_tableButtons;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_datum = nullptr;
    QLineEdit* m_textSize = nullptr;
    QLabel* m_textSizeLabel = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace postprocess::ui
