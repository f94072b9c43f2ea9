#pragma once
// CDealWizardSheet, the seven-page processing wizard: from the project's survey record files to
// corrected result files. Pages: 0 the route (depth processing only, or coordinate post-processing
// first), 1 the parameter source, 2 the control-point file, 3 the record files to rewrite, 4 the
// files to correct and the sampling editor, 5 tide mode, correction switches, datum and stations,
// 6 the result format and the correction run.
//
// Navigation skips what the choices make unneeded: route 0 goes from page 0 straight to page 4,
// source 1 (the project's own parameters) from page 1 straight to page 3; Back retraces the pages
// shown. The work is the engine's: record_rewrite.h on page 3's Next (on this thread, under the
// wait cursor), the sampling editor from page 4, correction_run.h from page 6 on its worker.
//
// Threads: every page lives on the user-interface thread; page 6's run copies its inputs and
// reports through correction_run_table.h. While it runs the sheet offers no Back, Finish or
// Cancel; Esc or the close box ask, stop the run after the file in progress and wait for it.
#include <QDialog>
#include <QWizard>
#include <QWizardPage>

#include <filesystem>
#include <functional>

#include "geodesy/convert_par.h"
#include "postprocess/ui/correction_run_table.h"
#include "postprocess/ui/correction_switches.h"
#include "postprocess/ui/result_format_box.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace postprocess::ui {

// What the wizard reads of the main frame.
struct DealWizardContext {
    std::filesystem::path dataDir;    // the project's survey record and sampling files
    std::filesystem::path adjustDir;  // control points, correction tables, tide stations
    std::filesystem::path formatFile; // dealformat.fmt
    ConvertPar convertPar;            // the project's coordinate parameters
    int nPlaneFitIndex = 0;           // the control-point library's fitting choices
    int nSurfaceFitIndex = 0;
};

enum DealWizardPage { kPageRoute, kPageSource, kPageControl, kPageRecords, kPageSampling, kPageMode, kPageOutput };

namespace wizard_text {
inline constexpr std::string_view kNeedControlFile = "请打开控制点文件(*.cot),然后点下一步";
inline constexpr std::string_view kNoRecordFile = "没有选择原始测量文件,确定不对任何原始测量文件进行坐标后处理吗?";
inline constexpr std::string_view kNoFileChosen = "当前没有选中测量文件，请首先选择测量文件";
inline constexpr std::string_view kSampled = "已取样";
inline constexpr std::string_view kNotSampled = "未取样";
} // namespace wizard_text

class CDealWizardSheet;

// A list of files with a check box per row; rows show shortened paths.
class WizardFileList : public QTableWidget {
public:
    explicit WizardFileList(const QStringList& columns, QWidget* parent = nullptr);
    void ShowFiles(const std::vector<std::filesystem::path>& files, int shortenTo, bool checked,
                   const std::function<QString(const std::filesystem::path&)>& status = {});
    void SetAllChecked(bool checked);
    std::vector<std::filesystem::path> CheckedFiles() const;
    const std::vector<std::filesystem::path>& Files() const { return m_files; }

private:
    std::vector<std::filesystem::path> m_files;
};

class CDealWizardCoord : public QWizardPage {
public:
    explicit CDealWizardCoord(CDealWizardSheet& sheet);
    int nextId() const override;
    int Route() const; // 0 depth processing only, 1 coordinate post-processing first
    QRadioButton* Choice(int i) const;

private:
    QButtonGroup* m_route;
};

class CDealWizardCoordPar : public QWizardPage {
public:
    explicit CDealWizardCoordPar(CDealWizardSheet& sheet);
    int nextId() const override;
    int Source() const; // 0 control-point file, 1 the project's parameters
    QRadioButton* Choice(int i) const;

private:
    QButtonGroup* m_source;
};

class CDealWizardOpenCot1 : public QWizardPage {
public:
    explicit CDealWizardOpenCot1(CDealWizardSheet& sheet);
    void initializePage() override;
    bool validatePage() override;
    void OnOpenFile();
    void OnSelChange();
    const std::filesystem::path& ControlFile() const { return m_strCotFile; }
    QListWidget* List() const { return m_list; }

private:
    void setControlFile(const std::filesystem::path& path);
    CDealWizardSheet& m_sheet;
    bool m_bListed = false;
    std::filesystem::path m_strCotFile;
    std::vector<std::filesystem::path> m_arrCotFiles;
    QListWidget* m_list;
    QLineEdit* m_path;
};

class CDealWizardOpenOrgfile : public QWizardPage {
public:
    explicit CDealWizardOpenOrgfile(CDealWizardSheet& sheet);
    void initializePage() override;
    // Rewrites the coordinates of the checked files.
    bool validatePage() override;
    void OnOpenFiles();
    WizardFileList* List() const { return m_list; }
    const std::vector<std::filesystem::path>& Chosen() const { return m_arrChosen; }

private:
    CDealWizardSheet& m_sheet;
    bool m_bListed = false;
    std::vector<std::filesystem::path> m_arrChosen;
    WizardFileList* m_list;
};

class CDealWizardSampling : public QWizardPage {
public:
    explicit CDealWizardSampling(CDealWizardSheet& sheet);
    void initializePage() override;
    // Builds the processing list: each checked file's sampling file when it has one, else the file.
    bool validatePage() override;
    void OnOpenFiles();
    void OnSampling();
    WizardFileList* List() const { return m_list; }
    const std::vector<std::filesystem::path>& ProcessingList() const { return m_arrProcessing; }

private:
    void showFiles(const std::vector<std::filesystem::path>& files, bool checked);
    CDealWizardSheet& m_sheet;
    bool m_bListed = false;
    std::vector<std::filesystem::path> m_arrProcessing;
    WizardFileList* m_list;
};

// "帮助(验潮和无验潮)": the terms of the mode page, with the sketch its first text points to.
class CDealWizardModeHelp : public QDialog {
public:
    explicit CDealWizardModeHelp(QWidget* parent);
};

class CDealWizardMode : public QWizardPage {
public:
    explicit CDealWizardMode(CDealWizardSheet& sheet);
    void initializePage() override;
    // Refuses a datum that is no number, and tide mode without a checked station.
    bool validatePage() override;
    void OnTideChoice();
    void OnStationInput();
    void OnHelp();

    int TideChoice() const; // 0 tide mode, 1 no-tide mode
    QRadioButton* Choice(int i) const;
    double Datum() const { return m_dDatum; }
    CorrectionSwitchPanel* Switches() const { return m_switches; }
    QListWidget* Stations() const { return m_stations; }
    QLineEdit* DatumEdit() const { return m_datum; }
    std::vector<std::string> StationFiles() const;

private:
    void setTideChoice(int choice);
    CDealWizardSheet& m_sheet;
    bool m_bLoaded = false;
    double m_dDatum = 0.0;
    QButtonGroup* m_tide;
    CorrectionSwitchPanel* m_switches;
    QListWidget* m_stations;
    QLineEdit* m_datum;
    QPushButton* m_stationInput;
};

class CDealWizardOutput : public QWizardPage {
public:
    explicit CDealWizardOutput(CDealWizardSheet& sheet);
    // Every time the page is shown: the processing list and the options of the run.
    void initializePage() override;
    // Finish waits until the run has ended and been reported.
    bool validatePage() override { return !m_bRunning; }
    bool isComplete() const override { return !m_bRunning; }
    // "开始改正"; false when refused or not wanted.
    bool OnStart();
    void OnStop() { m_files->OnStop(); }
    bool IsRunning() const { return m_files->IsRunning(); }
    void WaitForRun() { m_files->Wait(); }

    CorrectionRunTable* FileList() const { return m_files; }
    ResultFormatBox* FormatBox() const { return m_formatBox; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* StopButton() const { return m_stop; }
    QString FolderText() const;
    const CorrectionRunSettings& Settings() const { return m_settings; }

private:
    void setRunning(bool running);
    CDealWizardSheet& m_sheet;
    bool m_bRunning = false;
    CorrectionRunSettings m_settings; // the files and options as the page was shown
    ResultFormatBox* m_formatBox;
    QLineEdit* m_folder;
    CorrectionRunTable* m_files;
    QPushButton* m_start;
    QPushButton* m_stop;
};

class CDealWizardSheet : public QWizard {
public:
    explicit CDealWizardSheet(DealWizardContext context, QWidget* parent = nullptr);

    const DealWizardContext& Context() const { return m_context; }
    CDealWizardCoord* Route() const { return m_route; }
    CDealWizardCoordPar* Source() const { return m_source; }
    CDealWizardOpenCot1* Control() const { return m_control; }
    CDealWizardOpenOrgfile* Records() const { return m_records; }
    CDealWizardSampling* Sampling() const { return m_sampling; }
    CDealWizardMode* Mode() const { return m_mode; }
    CDealWizardOutput* Output() const { return m_output; }

    DealPrompts prompts;
    // The open dialogs (an empty result: cancelled), the sampling editor and the tide-station
    // dialog; tests replace them.
    std::function<std::filesystem::path()> ChooseControlFile;
    std::function<std::vector<std::filesystem::path>()> ChooseRecordFiles;
    std::function<void()> RunSamplingEditor;
    std::function<void()> EditStations;

    // Esc and the close box: while the run goes on, asks, stops it after the file in progress and waits.
    void reject() override;

private:
    DealWizardContext m_context;
    CDealWizardCoord* m_route;
    CDealWizardCoordPar* m_source;
    CDealWizardOpenCot1* m_control;
    CDealWizardOpenOrgfile* m_records;
    CDealWizardSampling* m_sampling;
    CDealWizardMode* m_mode;
    CDealWizardOutput* m_output;
};

} // namespace postprocess::ui
