/*
 * Connects six file commands of the main frame to their handlers and keeps the menu entries
 * enabled or disabled to suit the survey state. A typical handler asks for its files, returns
 * quietly if the user cancels, passes the paths to an engine and turns the outcome into a message.
 * Modal dialogs other than the file choosers run through m_runDialog and messages go through
 * m_inform, so both can be replaced. The point list differs: it is a single window that stays
 * open, tracked by a pointer in the frame.
 */
#include "acquisition/ui/file_tools_module.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "acquisition/data_merge.h"
#include "acquisition/rec_to_org.h"
#include "acquisition/ui/input_const_depth.h"
#include "acquisition/ui/rec2org.h"
#include "acquisition/ui/survey_module.h"
#include "platform/message_ids.h"
#include "platform/paths.h"
#include "project/dual_freq_optimize.h"
#include "project/project_session.h"
#include "project/ui/survey_point_scan.h"
#include "project/ui/survey_track_select.h"

namespace acquisition::ui {

namespace fs = std::filesystem;

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kResultFilter = QStringLiteral("VARNO数据(*.dat);;Braxe绘图5.0格式(*.ssd)");
const QString kRawFilter = QStringLiteral("原始测量文件 (*.org)");

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

std::vector<fs::path> paths(const QStringList& files)
{
    std::vector<fs::path> out;
    for (const QString& f : files)
        out.push_back(platform::paths::fromDialogPath(f));
    return out;
}

} // namespace

// The frame's actions and menus must exist before this runs, because they are looked up once here.
// The handlers capture this, so the module has to live as long as the actions can fire.
CFileToolsModule::CFileToolsModule(CMainFrame& frame, CSurveyAcquisition& survey) : m_frame(frame), m_survey(survey)
{
    m_runDialog = [](QDialog& dialog) { return dialog.exec(); };
    m_inform = [this](const QString& text) { QMessageBox::information(&m_frame, kCaption, text); };
    connectCommand(ID_MERGE_RESULT_DATA, [this] { OnMergeResultData(); });
    connectCommand(ID_MERGE_RAW_DATA, [this] { OnMergeRawData(); });
    connectCommand(ID_DUAL_FREQ_OPTIMIZE, [this] { OnDualFreqOptimize(); });
    connectCommand(ID_REC_TO_ORG, [this] { OnRec2Org(); });
    connectCommand(ID_TRACK_SELECT, [this] { OnTrackSelect(); });
    connectCommand(ID_POINT_SCAN, [this] { OnPointScan(); });
    // The states are worked out afresh just before a menu opens, so nothing has to call
    // UpdateCommands when the survey state changes. The call below sets them for the time before
    // the first menu opens.
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateCommands(); });
    UpdateCommands();
}

void CFileToolsModule::connectCommand(int id, std::function<void()> handler)
{
    // Every action carrying the id is connected, so a command offered in several places works from
    // each. An action without the property reads as 0.
    for (QAction* action : m_frame.findChildren<QAction*>())
        if (action->property("commandId").toInt() == id)
            QObject::connect(action, &QAction::triggered, action, handler);
}

void CFileToolsModule::UpdateCommands()
{
    const bool idle = m_frame.IsFrameIdle();
    const int type = m_frame.m_ProjectSettings.nSounderType;
    // Only these sounder types enable the dual-frequency command, which does not depend on the
    // frame being idle.
    const bool dual = type == 1 || type == 10 || type == 16 || type == 17;
    for (QAction* action : m_frame.findChildren<QAction*>()) {
        switch (action->property("commandId").toInt()) {
        case ID_MERGE_RESULT_DATA:
        case ID_MERGE_RAW_DATA:
        case ID_REC_TO_ORG: action->setEnabled(idle); break;
        case ID_DUAL_FREQ_OPTIMIZE: action->setEnabled(dual); break;
        case ID_TRACK_SELECT:
            // Choosing tracks replaces the list of record files, so it is blocked during a survey
            // and while the chart is loading records.
            action->setEnabled(!m_frame.m_bSurveying && !m_frame.m_ChartLoad.loadingRecords);
            break;
        case ID_POINT_SCAN: action->setEnabled(true); break;
        // Actions with other ids are left alone; their state belongs to other code.
        default: break;
        }
    }
}

QString CFileToolsModule::dataFolder() const
{
    return q(m_frame.m_szDataFolder);
}

void CFileToolsModule::OnMergeResultData()
{
    const QStringList inputs = QFileDialog::getOpenFileNames(&m_frame, QStringLiteral("成果数据合并"), dataFolder(),
                                                             kResultFilter);
    if (inputs.isEmpty())
        return;
    const QString output = platform::paths::withDefaultExtension(
        QFileDialog::getSaveFileName(&m_frame, QStringLiteral("新建文件"), dataFolder(), kResultFilter), ".ssd");
    if (output.isEmpty())
        return;
    const ResultMergeOutcome outcome = MergeResultFiles(paths(inputs), platform::paths::fromDialogPath(output));
    if (!outcome.bWritten) {
        m_inform(QStringLiteral("合并文件失败,请检查!"));
        return;
    }
    QString text = QStringLiteral("数据合并完成!文件目录为:") + output;
    // Unreadable inputs do not fail the merge: the output was written without them, and the
    // message names each one.
    if (!outcome.arrUnreadable.empty()) {
        text += QStringLiteral("\r\n以下文件无法读取,未合并:");
        for (const fs::path& f : outcome.arrUnreadable)
            text += QStringLiteral("\r\n") + q(f);
    }
    m_inform(text);
}

void CFileToolsModule::OnMergeRawData()
{
    const QStringList inputs = QFileDialog::getOpenFileNames(&m_frame, QStringLiteral("原始测量数据合并"), dataFolder(),
                                                             kRawFilter);
    if (inputs.isEmpty())
        return;
    // The order in which the user selected the files does not matter; the merge receives them
    // sorted by time.
    const std::vector<fs::path> sorted = SortRawFilesByTime(paths(inputs));
    const QString output = platform::paths::withDefaultExtension(
        QFileDialog::getSaveFileName(&m_frame, QStringLiteral("新建文件"), dataFolder(), kRawFilter), ".org");
    if (output.isEmpty())
        return;
    const RawMergeOutcome outcome = MergeRawFiles(sorted, platform::paths::fromDialogPath(output));
    // Each status has its own message and there is no default, so a new status would end here in
    // silence until a case is added.
    switch (outcome.status) {
    case RawMergeStatus::Done: m_inform(QStringLiteral("数据合并完成!文件名为:\r\n") + output); break;
    case RawMergeStatus::OutputIsInput:
        m_inform(QStringLiteral("合并文件不能是被合并的文件之一:\r\n") + q(outcome.file));
        break;
    case RawMergeStatus::InputUnreadable:
        m_inform(QStringLiteral("无法读取文件,未合并:\r\n") + q(outcome.file));
        break;
    case RawMergeStatus::OutputFailed: m_inform(QStringLiteral("合并文件失败,请检查!")); break;
    }
}

void CFileToolsModule::OnDualFreqOptimize()
{
    // The constant depth is asked for first; cancelling there means no file chooser appears.
    CInputConstDepth input(&m_frame);
    if (m_runDialog(input) != QDialog::Accepted)
        return;
    const QString low = QFileDialog::getOpenFileName(&m_frame, QStringLiteral("请选择低频水深文件"), QString(),
                                                     QStringLiteral("org file (*.org);;dep file (*.dep)"));
    if (low.isEmpty())
        return;
    // Only the low-frequency file is chosen by the user. A missing high-frequency partner comes
    // back as HighMissing, with the path in outcome.file.
    const project::DualFreqOutcome outcome = project::OptimizeDualFrequency(low.toStdString(), input.m_fConstDepth);
    switch (outcome.status) {
    case project::DualFreqStatus::Done: m_inform(QStringLiteral("优化处理完成，请查看文件!")); break;
    case project::DualFreqStatus::NotLowFile: m_inform(QStringLiteral("请选择低频水深文件!")); break;
    case project::DualFreqStatus::HighMissing:
        m_inform(QStringLiteral("找不到高频水深文件:\r\n") + q(outcome.file));
        break;
    case project::DualFreqStatus::LowUnreadable:
    case project::DualFreqStatus::OutputFailed:
        m_inform(QStringLiteral("无法读写文件:\r\n") + q(outcome.file));
        break;
    }
}

void CFileToolsModule::OnRec2Org()
{
    CRecToOrgConverter converter(m_survey, FrameRefs(m_frame));
    // The callback refers to the local converter, so the dialog must be finished when m_runDialog
    // returns. A replacement that leaves it running would call into a dead object.
    CRec2Org dialog(
        [&converter](const CRec2Org::Pairs& pairs, const CRecToOrgConverter::ConfirmReplace& confirm) {
            return converter.Convert(pairs, confirm);
        },
        &m_frame);
    m_runDialog(dialog);
}

void CFileToolsModule::ApplyTrackSelection(const std::vector<fs::path>& tracks)
{
    // The new list is stored before the chart is told to reload, because the chart reads its
    // record files from this same member. Without a chart the list is still kept and written.
    m_frame.m_arrRecordFiles = tracks;
    m_frame.m_SurveyFileSave.WriteRecordList(m_frame.m_szAdjustFolder / project::kTrackSelectFileName);
    if (m_frame.m_pChartView)
        platform::sendMessage(m_frame.m_pChartView, platform::msg::WM_VIEW_COMMAND, project::VC_LOAD_TRACKS, 0);
}

void CFileToolsModule::OnTrackSelect()
{
    project::ui::CSurveyTrackSelect dialog(m_frame.m_arrRecordFiles, m_frame.m_szDataFolder, &m_frame);
    if (m_runDialog(dialog) == QDialog::Accepted)
        ApplyTrackSelection(dialog.Tracks());
}

void CFileToolsModule::OnPointScan()
{
    // One window at a time: a second call brings the open one forward and does not reload its
    // file.
    if (m_frame.m_pPointScanDlg) {
        m_frame.m_pPointScanDlg->activateWindow();
        m_frame.m_pPointScanDlg->setFocus();
        return;
    }
    // The callback clears the frame's pointer, so the next command builds a new window. No parent
    // is passed, so Qt will not delete it with the frame; OnFrameDestroy does that.
    auto* window = new project::ui::CSurveyPointScan([this] { m_frame.m_pPointScanDlg = nullptr; });
    m_frame.m_pPointScanDlg = window;
    const auto& save = m_frame.m_ProjectSettings.SaveConfig;
    // A save name of "Line" with point number 12 gives the file "Line12-H.org" in the data folder.
    window->LoadPointFile(m_frame.m_szDataFolder
                          / (save.strSaveFileName + std::to_string(save.nGPS1PtNo) + "-H.org"));
    if (m_frame.m_pChartView) {
        // Over the chart, less room at the right and the bottom for the chart's own bars.
        const QWidget* chart = m_frame.centralWidget();
        if (chart) {
            // A window without a parent is placed in screen coordinates, hence the mapping. A
            // chart of 1000 by 700 gives a window of 822 by 635; one 300 wide would leave 122, so
            // the minimum of 200 applies.
            const QRect r(chart->mapToGlobal(QPoint(0, 0)), chart->size());
            window->setGeometry(r.x(), r.y(), std::max(200, r.width() - 178), std::max(150, r.height() - 65));
        }
    }
    window->show();
}

void CFileToolsModule::OnFrameDestroy()
{
    // Deleting a null pointer does nothing, so this also holds when the list was never opened or
    // has already been closed.
    delete m_frame.m_pPointScanDlg;
    m_frame.m_pPointScanDlg = nullptr;
}

CFileToolsModule& AttachFileTools(CMainFrame& frame, CSurveyAcquisition& survey)
{
    auto module = std::make_unique<CFileToolsModule>(frame, survey);
    // The reference is taken before the move; the object itself stays in place and belongs to the
    // frame from then on.
    CFileToolsModule& attached = *module;
    frame.AttachModule(std::move(module));
    return attached;
}

} // namespace acquisition::ui
