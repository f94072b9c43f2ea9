/*
 * Adds the sounder's entries to the File, setting and help menus and opens the dialogs behind
 * them. AddSounderCommands ties the entries to lambdas that change a setting directly, send a
 * command to the view or open a dialog. They refer to the frame and the document without owning
 * them, so both must live as long as the menus are used.
 */
#include "sounder/ui/sounder_commands.h"

#include <QAction>
#include <QMenu>

#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/string_table.h"
#include "sounder/system_settings.h"
#include "sounder/view_commands.h"
#include "sounder/ui/device_info_dlg.h"
#include "sounder/ui/es_normal_set_dlg.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/main_frame.h"
#include "sounder/ui/sound_speed_dlg.h"
#include "sounder/ui/survey_set_dlg.h"
#include "sounder/ui/system_set_dlg.h"

namespace sounder {
namespace {

// The command id doubles as the string id of the caption. context bounds the connection: once it
// is destroyed, the slot is no longer called.
QAction* addEntry(QMenu* menu, int id, QObject* context, std::function<void()> slot)
{
    QAction* action = menu->addAction(QString::fromStdString(LoadString(id)));
    action->setData(id);
    QObject::connect(action, &QAction::triggered, context, std::move(slot));
    return action;
}

SettingsTarget targetOf(CMainFrame& frame, CFathomixDoc& doc)
{
    return SettingsTarget{&doc, frame.View(), frame.hwnd()};
}

// The callbacks hold references to frame and doc and ask for the view at each call, so the host
// must not outlive either.
BarCheckHost barCheckHost(CMainFrame& frame, CFathomixDoc& doc)
{
    BarCheckHost host;
    host.sounderRunning = [&doc] { return doc.m_sounderRunning != 0; };
    host.startAuto = [&frame] { frame.View()->command(cmd::Auto); };
    host.mark = [&frame] { frame.View()->command(cmd::Mark); };
    // The depth the sounder reported last, which is the one the mark was made at.
    host.markedDepth = [] { return g_fCurrentDepth; };
    host.setCompare = [&doc](int depth, bool on) { doc.Echo().SetCompare(depth, on); };
    return host;
}

} // namespace

void OpenSurveySettings(CMainFrame& frame, CFathomixDoc& doc)
{
    CSurveySetDlg dialog(doc.Echo(), targetOf(frame, doc), &frame);
    // No value comes back when the calibration is cancelled, and also when it is closed with OK
    // and nothing was calculated.
    dialog.SetCalibrator([&frame, &doc, &dialog](double velocity, double draft) -> std::optional<double> {
        CCalculateSoundspeedDlg calibration(velocity, draft, barCheckHost(frame, doc), &dialog);
        if (calibration.exec() == QDialog::Accepted)
            return calibration.Result();
        return std::nullopt;
    });
    dialog.exec();
}

void OpenDeviceSettings(CMainFrame& frame, CFathomixDoc& doc)
{
    RunSounderSettings(doc, frame.View(), frame.hwnd(), &frame);
}

void OpenSystemSettings(CMainFrame& frame, CFathomixDoc& doc)
{
    CFathomixView* view = frame.View();
    // Paired with ApplyMarkTimer at the end, which Cancel reaches as well; an early return between
    // them would skip it.
    view->StopMarkTimer();
    // The palette is edited on a copy, so Cancel leaves the echogram's colours as they were.
    CPulseColorControl palette = doc.Colors();
    CSystemSetDlg dialog(doc, ReadSystemSettings(doc), &palette, &frame);
    if (dialog.exec() == QDialog::Accepted) {
        ApplySystemSettings(doc, dialog.Settings());
        doc.Colors() = palette;
        // Works on the document's own palette, so it must follow the copy; the repaint comes last
        // to show the new colours.
        doc.Colors().RebuildPens();
        view->update();
    }
    view->ApplyMarkTimer();
}

void OpenDiskInformation(CFathomixDoc& doc)
{
    // The instance is shared and not owned here, so the marks are set afresh at each opening,
    // before it is shown.
    CDiskInfoDlg& dialog = CDiskInfoDlg::GetInstance(doc.Echo());
    dialog.SetMarks(doc.m_diskLow, doc.m_diskLimit);
    dialog.ShowRefreshed();
}

void AddSounderCommands(CMainFrame& frame, CFathomixDoc& doc, QMenu* file, QMenu* setting, QMenu* help)
{
    // Taken before New is inserted, so New lands on top of the menu; in an empty menu first is
    // null and insertAction appends.
    QAction* first = file->actions().isEmpty() ? nullptr : file->actions().first();
    QAction* newFile = new QAction(QString::fromStdString(LoadString(int(cmd::New))), file);
    newFile->setData(int(cmd::New));
    file->insertAction(first, newFile);
    QObject::connect(newFile, &QAction::triggered, &frame, [&frame] { frame.View()->command(cmd::New); });

    setting->addSeparator();
    addEntry(setting, int(cmd::SurveySettings), &frame, [&frame, &doc] { OpenSurveySettings(frame, doc); });
    addEntry(setting, int(cmd::DeviceSettings), &frame, [&frame, &doc] { OpenDeviceSettings(frame, doc); });
    addEntry(setting, int(cmd::SystemSettings), &frame, [&frame, &doc] { OpenSystemSettings(frame, doc); });
    addEntry(setting, int(cmd::DeviceVersion), &frame, [&frame, &doc] { CESVersionDlg(doc.Echo(), &frame).exec(); });
    addEntry(setting, int(cmd::DiskInformation), &frame, [&doc] { OpenDiskInformation(doc); });
    QAction* cabinet = addEntry(setting, int(cmd::Cabinet), &frame, [&doc] { doc.m_useCabinet = !doc.m_useCabinet; });
    cabinet->setCheckable(true);

    QMenu* ruler = setting->addMenu(QString::fromStdString(LoadString(ids::MenuRulerIncrement)));
    const std::pair<int, int> increments[] = {{int(cmd::RulerEvery1Min), 60},
                                                  {int(cmd::RulerEvery2Min), 120},
                                                  {int(cmd::RulerEvery5Min), 300},
                                                  {int(cmd::RulerEvery10Min), 600}};
    std::vector<std::pair<QAction*, int>> rulerItems;
    for (auto [id, seconds] : increments) {
        QAction* a = addEntry(ruler, id, &frame, [seconds = seconds] { DepthPara().AutoRulerTime = seconds; });
        a->setCheckable(true);
        rulerItems.push_back({a, seconds});
    }
    // The tick is taken from the document each time the menu opens. setChecked emits toggled but
    // not triggered, so it does not run the slot that flips m_useCabinet.
    QObject::connect(setting, &QMenu::aboutToShow, &frame, [&doc, cabinet] { cabinet->setChecked(doc.m_useCabinet != 0); });
    // rulerItems is copied because the local vector is gone when the menu opens. Every item is
    // set, so changing from 60 to 120 clears the old tick, and an interval outside the table
    // leaves all unticked.
    QObject::connect(ruler, &QMenu::aboutToShow, &frame, [rulerItems] {
        for (auto [a, seconds] : rulerItems)
            a->setChecked(DepthPara().AutoRulerTime == seconds);
    });

    QAction* index = addEntry(help, int(cmd::HelpIndex), &frame, [&frame] { frame.OpenManual(); });
    index->setShortcut(QKeySequence::HelpContents); // F1 anywhere in the window
    // addEntry has put the entry last; inserting an action the menu already holds moves it, here
    // to the top.
    help->insertAction(help->actions().isEmpty() ? nullptr : help->actions().first(), index);
}

} // namespace sounder
