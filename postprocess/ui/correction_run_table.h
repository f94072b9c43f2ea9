#pragma once
// The file list of both output dialogs and the run behind it: one row per source file with its
// state ("未处理", "正在进行改正...", "处理完毕") and the result files written, while a
// CorrectionRun (postprocess/correction_run.h) corrects the files on its worker.
//
// Threads: the table lives on the user-interface thread. The worker's reports are queued to it and
// never waited for by the worker, so Wait() and closing cannot deadlock; every message of the run
// is shown on this thread. A stop is the run's atomic request: the file in progress is finished.
#include <QTableWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "postprocess/correction_run.h"
#include "postprocess/ui/deal_prompts.h"

namespace postprocess::ui {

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

class CorrectionRunTable : public QTableWidget {
public:
    // widths: of the columns file, state and result files. prompts: the owning dialog's.
    CorrectionRunTable(const std::array<int, 3>& widths, DealPrompts& prompts, QWidget* parent = nullptr);
    ~CorrectionRunTable() override;

    // One waiting row per file.
    void ShowFiles(const std::vector<std::filesystem::path>& files);
    // Sets every row waiting and starts the run; false while one is running.
    bool Start(CorrectionRunSettings settings);
    // "停止改正": asks, then the run ends after the file in progress.
    void OnStop();
    bool IsRunning() const { return m_run && m_run->IsRunning(); }
    // Whether the run has been asked to stop; safe on the worker (WorkerFileStarted) too.
    bool StopRequested() const { return m_run && m_run->StopRequested(); }
    // Blocks until the worker has ended and its reports have been shown.
    void Wait();
    // For closing the owner: true when no run goes on, or the user agreed to stop it; the run has
    // then ended.
    bool MayClose();

    QString Cell(int row, int column) const;

    // Told when a run starts (true) and when it has ended and been reported (false).
    std::function<void(bool running)> RunningChanged;
    // Called on the worker as each file starts, before it is corrected; tests hold the worker here.
    std::function<void(int index)> WorkerFileStarted;

private:
    void fileStarted(int index);
    void fileDone(const CorrectionFileResult& result);
    void finished();

    DealPrompts& m_prompts;
    std::unique_ptr<CorrectionRun> m_run;
};

} // namespace postprocess::ui
