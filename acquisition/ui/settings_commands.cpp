/*
 * Links menu actions to modal dialogs that edit the frame's project settings in place. A command
 * copies stored values into a dialog, calls its OnInitDialog, runs it, and copies the members back
 * after OK. AttachSettingsCommands is the entry point; the settings actions build a
 * SettingsCommandHost when triggered, a set of pointers and callbacks into the frame, so the frame
 * and the device tables must outlive the connections. The instrument sheets pair a port page with
 * a device page, whose closures know which fields to store. Memory is changed before
 * FinishSettingsCommand asks for an open project, so without one the new values still apply but
 * reach no file.
 */
#include "acquisition/ui/settings_commands.h"

#include "acquisition/ui/base_info_dlg.h"
#include "acquisition/ui/forwarding_dlg.h"
#include "acquisition/ui/multichn_config_dlg.h"
#include "acquisition/ui/offset_set_dlg.h"
#include "acquisition/ui/record_settings_dlg.h"
#include "acquisition/ui/sounder_settings_dlg.h"

#include "devices/gps_page_model.h"
#include "devices/ui/instrument_sheet.h"
#include "devices/ui/survey_gps_page.h"
#include "project/project_session.h"
#include "shell/command_ids.h"
#include "shell/prompt_message.h"
#include "shell/command_rules.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/map_rotate.h"

#include <QAction>
#include <QMenu>
#include <QGuiApplication>

namespace acquisition::ui {

namespace {

using project::Instrument;
using project::ProjectSettings;

using namespace shell::cmd;

// Defined here and not taken from shell::vc like the other view codes below, so it has to stay
// equal to the code the view handles.
constexpr int VC_ZOOM_WORK_RANGE = 36;
constexpr const char* kSmoothMenuText = "平滑设置";

using OffsetTriple = std::array<double ProjectSettings::*, 3>;
// The offsets dialog's groups: GPS1 antenna, GPS1 survey point, GPS2 antenna, GPS2 survey point.
const OffsetTriple kOffsetGroups[COffsetSetDlg::kGroups] = {
    {&ProjectSettings::GPS1Offsetx, &ProjectSettings::GPS1Offsety, &ProjectSettings::GPS1Offseth},
    {&ProjectSettings::GPS1SurveyOffsetx, &ProjectSettings::GPS1SurveyOffsety, &ProjectSettings::GPS1SurveyOffseth},
    {&ProjectSettings::GPS2Offsetx, &ProjectSettings::GPS2Offsety, &ProjectSettings::GPS2Offseth},
    {&ProjectSettings::GPS2SurveyOffsetx, &ProjectSettings::GPS2SurveyOffsety, &ProjectSettings::GPS2SurveyOffseth},
};

// GPS1 and GPS2 reach the default; so would the forwarding and user string instruments, which have
// no kind of their own here.
int portPageKind(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Compass: return CSurveyPortPage_2::kKindCompass;
    case Instrument::Fixbox: return CSurveyPortPage_2::kKindFixbox;
    case Instrument::Slope: return CSurveyPortPage_2::kKindSlope;
    case Instrument::Pressure: return CSurveyPortPage_2::kKindPressure;
    default: return CSurveyPortPage_2::kKindReceiver;
    }
}

// The members have to be set before OnInitDialog, so that the page starts from the stored port and
// the right device kind. PortTextsOf turns the stored block into texts and codes; storePortPage
// goes the other way.
void loadPortPage(CSurveyPortPage_2& page, const ProjectSettings& s, Instrument instrument)
{
    const project::PortTexts t = project::PortTextsOf(project::GetPortBlock(s, instrument));
    page.m_strPort = QString::fromStdString(t.port);
    page.m_strBaud = QString::fromStdString(t.baud);
    page.m_strDataBits = QString::fromStdString(t.dataBits);
    page.m_nParity = t.parity;
    page.m_nStopBits = t.stopBits;
    page.m_bDTR = t.dtr != 0;
    page.m_bRTS = t.rts != 0;
    page.m_nDeviceKind = portPageKind(instrument);
    page.OnInitDialog();
}

// Reads the page's members and not its controls, so it belongs after a confirmed sheet. DTR and
// RTS come from the page too, unlike in storePortLine, which keeps the stored ones.
void storePortPage(const CSurveyPortPage_2& page, ProjectSettings& s, Instrument instrument)
{
    project::PortTexts t;
    t.port = page.m_strPort.toStdString();
    t.baud = page.m_strBaud.toStdString();
    t.dataBits = page.m_strDataBits.toStdString();
    t.parity = page.m_nParity;
    t.stopBits = page.m_nStopBits;
    t.dtr = page.m_bDTR;
    t.rts = page.m_bRTS;
    project::SetPortBlock(s, instrument, project::PortBlockOf(t));
}

// A device page with its caption, and what to store from it after OK.
struct DevicePage {
    // The closures below hold this same raw pointer, so they may be called only while the page
    // lives.
    QWidget* page = nullptr;
    QString caption;
    // Handed to the sheet, which calls it to bring the controls' contents into the page's members;
    // store reads only those members.
    std::function<void()> readControls;
    // Takes the settings to write as an argument, so the closure holds no reference to the ones
    // the page was loaded from.
    std::function<void(ProjectSettings&)> store;
};

// One page class serves both receivers; gps2 picks the set of fields both when loading and when
// storing. The format is loaded as a code but stored from the name chosen on the page, through
// FormatCodeOfName.
DevicePage receiverPage(SettingsCommandHost& host, bool gps2)
{
    ProjectSettings& s = *host.settings;
    auto* page = new CSurveyGpsPage(host.tables->m_arrGpsDevice, host.deviceFolder, host.services);
    page->m_nModel = gps2 ? s.nGPS2Type : s.nGPS1Type;
    page->m_nFrequency = gps2 ? s.nGPS2Frequency : s.nGPS1Frequency;
    page->m_bUse = (gps2 ? s.nGPS2Use : s.nGPS1Use) != 0;
    page->m_nFormatCode = gps2 ? s.nGPS2Format : s.nGPS1Format;
    page->m_nSBAS = 0;
    // GPS1 is always in use: its flag passes through unchanged.
    page->m_bShowUse = gps2;
    // Comes after all members are set, m_bShowUse included, because the page is initialised from
    // them.
    page->OnInitDialog();
    // Captures by value, since it runs long after this function has returned. Both branches of
    // each conditional below are fields of the same type, so the assignment goes to the chosen
    // field itself and not to a copy.
    auto store = [page, gps2](ProjectSettings& st) {
        (gps2 ? st.nGPS2Type : st.nGPS1Type) = page->m_nModel;
        (gps2 ? st.nGPS2Frequency : st.nGPS1Frequency) = page->m_nFrequency;
        (gps2 ? st.nGPS2Use : st.nGPS1Use) = page->m_bUse ? 1 : 0;
        (gps2 ? st.nGps2SBASFormat : st.nGps1SBASFormat) = page->m_nSBAS;
        (gps2 ? st.nGPS2Format : st.nGPS1Format) = FormatCodeOfName(page->m_strFormatName.toStdString());
    };
    return {page, QStringLiteral("GPS"), [page] { page->readControls(); }, store};
}

// The settings are needed only for loading; the closure writes to whatever settings it is given
// later. The command text passes through unchanged apart from the string conversion.
DevicePage fixboxPage(const ProjectSettings& s)
{
    auto* page = new CSurveyFixboxPage1;
    page->m_nFixboxModel = s.nFixboxType;
    page->m_bFixboxUse = s.nFixboxUse != 0;
    page->m_nCommandType = s.nFixcommandtype;
    page->m_strFixCommand = QString::fromStdString(s.szfixcommand);
    page->OnInitDialog();
    auto store = [page](ProjectSettings& st) {
        st.nFixboxType = page->m_nFixboxModel;
        st.nFixboxUse = page->m_bFixboxUse ? 1 : 0;
        st.nFixcommandtype = page->m_nCommandType;
        st.szfixcommand = page->m_strFixCommand.toStdString();
    };
    return {page, QStringLiteral(" FixBox"), [page] { page->readControls(); }, store};
}

// The compass, inclinometer and pressure pages: a model and a use flag.
DevicePage modelUsePage(CModelUsePage* page, int ProjectSettings::*model, int ProjectSettings::*use,
                        const ProjectSettings& s)
{
    // A null model means the instrument has no model setting, as with the pressure sensor: the
    // page then starts at 0 and the store step leaves the model out. The use field has no such
    // check and must be given.
    page->m_nModel = model ? s.*model : 0;
    page->m_bUse = s.*use != 0;
    page->OnInitDialog();
    auto store = [page, model, use](ProjectSettings& st) {
        if (model)
            st.*model = page->m_nModel;
        st.*use = page->m_bUse ? 1 : 0;
    };
    // The caption is the page's own window title, so the page has to set it by the end of
    // OnInitDialog.
    return {page, page->windowTitle(), [page] { page->readControls(); }, store};
}

// Builds the filled device page for the sheet. Slope leaves the switch by break because its page
// needs an extra field; the two forwarding instruments would fall through to the same page, but no
// command in this file asks for them.
DevicePage devicePageOf(Instrument instrument, SettingsCommandHost& host)
{
    const ProjectSettings& s = *host.settings;
    switch (instrument) {
    case Instrument::Gps1: return receiverPage(host, false);
    case Instrument::Gps2: return receiverPage(host, true);
    case Instrument::Fixbox: return fixboxPage(s);
    case Instrument::Compass:
        return modelUsePage(NewSurveyCompassPage(), &ProjectSettings::nCompassType, &ProjectSettings::nCompassUse, s);
    case Instrument::Pressure:
        return modelUsePage(NewSurveyPresSensorPage(), nullptr, &ProjectSettings::nMiniLPSUse, s);
    case Instrument::Slope:
    case Instrument::Forward:
    case Instrument::UserString: break;
    }
    auto* slope = new CSurveySlopePage;
    // Set before modelUsePage, which calls OnInitDialog; set later, the axis would miss the page's
    // initialisation.
    slope->m_nSlopeAxis = s.nSlopeOutput;
    DevicePage page = modelUsePage(slope, &ProjectSettings::nSlopeType, &ProjectSettings::nSlopeUse, s);
    // Adds the axis to the common store step. The capture copies the old closure into base before
    // the assignment replaces page.store, so the new one calls the old one and not itself.
    page.store = [slope, base = page.store](ProjectSettings& st) {
        base(st);
        st.nSlopeOutput = slope->m_nSlopeAxis;
    };
    return page;
}

// The sheet's title. The pressure sensor has no case of its own and takes the default.
QString captionOf(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Gps1: return QStringLiteral("GPS1配置");
    case Instrument::Gps2: return QStringLiteral("GPS2配置");
    case Instrument::Compass: return QStringLiteral("电罗经配置");
    case Instrument::Fixbox: return QStringLiteral("FIXBOX配置");
    case Instrument::Slope: return QStringLiteral("倾斜仪配置");
    default: return QStringLiteral("压力传感器配置");
    }
}

// Only the receivers depend on gps.def, so this decides whether RunInstrumentSheet reloads the
// user models.
bool isReceiver(Instrument instrument)
{
    return instrument == Instrument::Gps1 || instrument == Instrument::Gps2;
}

// gps.def may have changed under the sheet: the survey's user models follow it.
void reloadUserModels(SettingsCommandHost& host)
{
    // Emptied first, so that models since removed from the file do not stay in the list.
    host.tables->m_arrUserGpsDevice.clear();
    host.tables->LoadGpsDefFile(host.deviceFolder);
}

} // namespace

namespace {

// The forwarding dialogs keep the stop bits as text, where the port page keeps the code;
// storePortLine converts them back with StopBitCode.
PortLineMembers portLineOf(const ProjectSettings& s, Instrument instrument)
{
    const project::PortTexts t = project::PortTextsOf(project::GetPortBlock(s, instrument));
    return {QString::fromStdString(t.port), QString::fromStdString(t.baud), QString::fromStdString(t.dataBits),
            t.parity, QString::fromStdString(project::StopBitText(t.stopBits))};
}

// The forwarding dialogs have no DTR or RTS: those keep their stored values.
void storePortLine(ProjectSettings& s, Instrument instrument, const PortLineMembers& m)
{
    // Read before the write below, because SetPortBlock replaces the whole block and DTR and RTS
    // would otherwise be lost.
    const project::PortBlock stored = project::GetPortBlock(s, instrument);
    // The values are positional and must follow the member order of PortTexts: port, baud, data
    // bits, parity, stop bits, DTR, RTS.
    project::PortTexts t{m.m_strPort.toStdString(), m.m_strBaud.toStdString(), m.m_strDataBits.toStdString(),
                         m.m_nParity, project::StopBitCode(m.m_strStopBits.toStdString()), stored.dtr, stored.rts};
    project::SetPortBlock(s, instrument, project::PortBlockOf(t));
}

} // namespace

// The serial line and the network target are loaded and stored together whichever of them is
// switched on, so the settings of the unused one are kept for later.
bool RunGpsDataForward(SettingsCommandHost& host)
{
    ProjectSettings& s = *host.settings;
    CGpsSendOther dialog(host.parent);
    dialog.m_port = portLineOf(s, Instrument::Forward);
    dialog.m_bUse = s.nOtherUse != 0;
    dialog.m_bNetSend = s.bNetSend != 0;
    dialog.m_strIP = QString::fromStdString(s.strIP);
    dialog.m_nPort = s.lport;
    dialog.m_strRoverID = QString::fromStdString(s.strRoverID);
    dialog.OnInitDialog();
    // Run through the host and not by exec, so that a host can supply the answer without showing a
    // window. Any result but Accepted leaves the settings as they were.
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    storePortLine(s, Instrument::Forward, dialog.m_port);
    s.nOtherUse = dialog.m_bUse ? 1 : 0;
    s.bNetSend = dialog.m_bNetSend ? 1 : 0;
    s.strIP = dialog.m_strIP.toStdString();
    s.lport = dialog.m_nPort;
    s.strRoverID = dialog.m_strRoverID.toStdString();
    FinishSettingsCommand(host);
    return true;
}

// The separator and the item list are stored as the texts the dialog returns, with no check here.
bool RunUserStringSend(SettingsCommandHost& host)
{
    ProjectSettings& s = *host.settings;
    CGpsUseDefStrSend dialog(host.parent);
    dialog.m_port = portLineOf(s, Instrument::UserString);
    dialog.m_bUse = s.nUseDefStrUse != 0;
    dialog.m_strSeparator = QString::fromStdString(s.szUseDefStrInter);
    dialog.m_strItems = QString::fromStdString(s.szUseDefStrFormat);
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    storePortLine(s, Instrument::UserString, dialog.m_port);
    s.nUseDefStrUse = dialog.m_bUse ? 1 : 0;
    s.szUseDefStrInter = dialog.m_strSeparator.toStdString();
    s.szUseDefStrFormat = dialog.m_strItems.toStdString();
    FinishSettingsCommand(host);
    return true;
}

bool RunDataSaveSetup(SettingsCommandHost& host)
{
    ProjectSettings& s = *host.settings;
    CDataSaveSetDlg dialog(host.parent);
    dialog.m_bGps1Fixed = true;
    // Both flags follow the GPS2 use flag: a stored 0 gives false for both, any other value gives
    // true.
    dialog.m_bGps2Fixed = dialog.m_bGps2Enabled = s.nGPS2Use != 0;
    dialog.m_bDepthEnabled = s.nSounderUse != 0;
    // The dialog works on a copy, so Cancel needs no undo.
    dialog.m_config = s.SaveConfig;
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    // Replaces the whole structure, including the file path and the storage values that
    // RunStorageSetup edits; they survive because they came along in the copy taken above.
    s.SaveConfig = dialog.m_config;
    FinishSettingsCommand(host);
    return true;
}

bool RunStorageSetup(SettingsCommandHost& host)
{
    // A reference into the live settings, so StoreStorageValues below changes the project settings
    // directly.
    project::DataSaveConfig& c = host.settings->SaveConfig;
    CDataSaveFileSetDlg dialog(host.parent);
    dialog.m_values = StorageValuesOf(c);
    dialog.m_strPath = QString::fromStdString(c.strSaveFilePath);
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    StoreStorageValues(c, dialog.m_values);
    FinishSettingsCommand(host);
    return true;
}

bool RunOffsetSetup(SettingsCommandHost& host)
{
    ProjectSettings& s = *host.settings;
    COffsetSetDlg dialog(host.parent);
    // The callback is optional; without it the dialog keeps the point list it was constructed
    // with.
    if (host.offsetPoints)
        dialog.m_arrOffsetPoints = host.offsetPoints();
    // The group and axis indices pick a member pointer from kOffsetGroups: g = 2 and a = 1 give
    // GPS2Offsety. The dialog's rows must keep the order of that table, or offsets end up with the
    // wrong antenna.
    for (int g = 0; g < COffsetSetDlg::kGroups; ++g)
        for (int a = 0; a < 3; ++a) {
            // The text is rounded to three decimals while the number keeps its full value: 1.23456
            // is passed as "1.235" and as 1.23456. After OK it is the number that is stored.
            dialog.m_strValues[g][a] = QString::number(s.*kOffsetGroups[g][a], 'f', 3);
            dialog.m_dValues[g][a] = s.*kOffsetGroups[g][a];
        }
    dialog.m_bGps2Enabled = s.nGPS2Use;
    dialog.m_bDisplayCircle = s.bDisplayCircle;
    dialog.m_dCircleRadius = s.dCircleRaduis;
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    for (int g = 0; g < COffsetSetDlg::kGroups; ++g)
        for (int a = 0; a < 3; ++a)
            s.*kOffsetGroups[g][a] = dialog.m_dValues[g][a];
    s.bDisplayCircle = dialog.m_bDisplayCircle;
    s.dCircleRaduis = dialog.m_dCircleRadius;
    FinishSettingsCommand(host);
    return true;
}

// These heights have fields of their own, apart from the h offsets of RunOffsetSetup. Both are
// stored after OK, even when GPS2 is not in use.
bool RunAntennaHeightSetup(SettingsCommandHost& host)
{
    ProjectSettings& s = *host.settings;
    CDialogAntHgtSetup dialog(host.parent);
    dialog.m_dGps1 = s.GPS1Anth;
    dialog.m_dGps2 = s.GPS2Anth;
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    s.GPS1Anth = dialog.m_dGps1;
    s.GPS2Anth = dialog.m_dGps2;
    FinishSettingsCommand(host);
    return true;
}

// The reference has to lead to a field of host.settings, or the write would not include the
// change. Without an open project the switch still flips in memory and the message appears.
void ToggleDisplaySwitch(int& value, SettingsCommandHost& host)
{
    value = value == 0 ? 1 : 0;
    FinishSettingsCommand(host);
}

// The last step of a command, called once the values are in the settings. It reports nothing back,
// so a caller returns true even when only the message was shown; true means stored in memory, not
// written.
void FinishSettingsCommand(SettingsCommandHost& host)
{
    // A host without this callback counts as having a project open, so a simple host can leave it
    // out.
    if (host.projectOpen && !host.projectOpen()) {
        host.services.messageBox(host.parent, QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                                 QString::fromUtf8(kNoProjectOpen), QMessageBox::Ok);
        return;
    }
    if (host.writeProjectSettings)
        host.writeProjectSettings();
}

// Both pages are filled before the sheet is built around them. After OK the port block goes into
// the settings first, then the device's fields, and one write covers both.
bool RunInstrumentSheet(Instrument instrument, SettingsCommandHost& host)
{
    // Has to come before devicePageOf, which builds the receiver page from the tables.
    if (isReceiver(instrument))
        reloadUserModels(host);
    // The pages are created without a parent and handed to the sheet. They are read again after it
    // has closed, which relies on the sheet itself living until this function returns.
    auto* port = new CSurveyPortPage_2(host.services);
    loadPortPage(*port, *host.settings, instrument);
    DevicePage device = devicePageOf(instrument, host);
    CInstrumentSheet sheet(captionOf(instrument), device.page, device.caption, port, device.readControls, host.parent);
    if (host.runDialog(sheet) != QDialog::Accepted)
        return false;
    storePortPage(*port, *host.settings, instrument);
    device.store(*host.settings);
    FinishSettingsCommand(host);
    // Runs after the store and the write, so the tables match gps.def as it stands once the sheet
    // is done.
    if (isReceiver(instrument))
        reloadUserModels(host);
    return true;
}

namespace {

// The settings and tables are pointers to the live objects and the callbacks capture the frame by
// reference, so the host must not outlive either. runDialog and services keep their defaults,
// which show real dialogs.
SettingsCommandHost frameHost(CMainFrame& frame, CDeviceTables& tables)
{
    SettingsCommandHost host;
    host.settings = &frame.m_ProjectSettings;
    host.tables = &tables;
    // A copy, unlike the pointers above: a host sees the folder as it was when built, one reason
    // to build one per command.
    host.deviceFolder = frame.m_szUserFileFolder;
    host.projectOpen = [&frame] { return frame.ProjectFlow().IsProjectOpen(); };
    host.writeProjectSettings = [&frame] { frame.ProjectFlow().WriteProjectSettings(); };
    host.parent = &frame;
    host.offsetPoints = [&frame] { return frame.BoatOffsets(); };
    return host;
}

// The values come from two places: the path and ratio from the frame's sounder link, the use flag
// and channel layout from the project settings. After OK both are updated in memory and the files
// are written separately.
void OnSounderSetup(CMainFrame& frame, SettingsCommandHost& host)
{
    project::ProjectSettings& s = *host.settings;
    SounderConfigOther dialog(&frame);
    dialog.m_strPath = QString::fromStdString(frame.m_SounderLink.szFathomixPath);
    dialog.m_nSounderUse = s.nSounderUse;
    dialog.m_dRatio = frame.m_SounderLink.dFathomixScrRate;
    // The multi-channel part is offered only for this sounder type; the type itself is not changed
    // here.
    dialog.m_bShowMultiChannel = s.nSounderType == kSounderBraxeMultiChannel;
    // The layout is stored with the project settings when this dialog ends with OK.
    dialog.m_runMultiChannel = [&host, &dialog, &s] {
        CMultiChnConFigDlg layout(s.MultiChn, &dialog);
        host.runDialog(layout);
    };
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return;
    frame.m_SounderLink.szFathomixPath = dialog.m_strPath.toStdString();
    s.nSounderUse = dialog.m_nSounderUse;
    frame.m_SounderLink.dFathomixScrRate = dialog.m_dRatio;
    // Not FinishSettingsCommand: without a project this step is skipped silently, since the
    // program settings below are written anyway. It calls both callbacks unchecked, so the host
    // must have them, as one from frameHost does.
    if (host.projectOpen())
        host.writeProjectSettings();
    // The project open now is the one the program offers at its next start, not opened unasked.
    frame.m_bAutoStart = 0;
    frame.m_szAutoProject = (frame.m_szProjectFolder / frame.m_szProjectFileName).string();
    frame.WriteProgramSettings();
}

// The draft and its line are fields of the frame and not project settings, so the host serves only
// to run the dialog and no project write follows.
void OnDraftSetup(CMainFrame& frame, SettingsCommandHost& host)
{
    CDraftSetting dialog(&frame);
    dialog.m_dDraft = frame.m_dShipDraft;
    dialog.m_bShowDraft = frame.m_bShowDraftLine;
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return;
    frame.m_dShipDraft = dialog.m_dDraft;
    frame.m_bShowDraftLine = dialog.m_bShowDraft;
}

// The delay is a project setting, so unlike the draft it ends with FinishSettingsCommand.
void OnDelaySetup(CMainFrame& frame, SettingsCommandHost& host)
{
    CDelayCorr dialog(&frame);
    dialog.m_dDelay = host.settings->dSounderDelay;
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return;
    host.settings->dSounderDelay = dialog.m_dDelay;
    FinishSettingsCommand(host);
}

// "基准站信息": shown until closed; nothing is stored.
void OnBaseInfo(CMainFrame& frame)
{
    BaseInfoHost host;
    host.fixes = &frame.m_arrFixListeners;
    // Returns a reference instead of a copy, so the dialog sees the frame's current conversion
    // parameters at each call; knownBase does the same with the first adjustment point.
    host.convertPar = [&frame]() -> const ConvertPar& { return frame.m_ConvertPar; };
    host.knownBase = [&frame]() -> const project::AdjustPoint& { return frame.m_AdjustPoints[0]; };
    // The parent is passed in by the caller, so the library can open on top of the base station
    // dialog and not behind it.
    host.pickPoint = [&frame](QWidget* parent) -> std::optional<PickedPoint> {
        coordtools::ui::CCoordLibDlg library(frame.LibraryFolders(), parent);
        library.m_bPickMode = 1;
        // A point counts only when the library ended with OK, reports a pick and has a point in
        // its list. The last check also protects back() below, which is undefined on an empty
        // list.
        if (library.exec() != QDialog::Accepted || !library.m_bPicked || library.m_arrPicked.empty())
            return std::nullopt;
        // The latest pick wins: after picking three points, the third is returned. The reference
        // leads into the library dialog, so the values are copied into PickedPoint before that
        // dialog is destroyed.
        const coordtools::XY& p = library.m_arrPicked.back();
        return PickedPoint{QString::fromStdString(p.name), p.x, p.y, p.h};
    };
    CDialogBaseInfo dialog(host, &frame);
    dialog.exec();
}

// The callback runs while the port dialog is still open, so a row's sheet is a second modal dialog
// using the same host and settings. It writes the project settings itself when confirmed;
// RunPortAssignment then refreshes the row.
void OnPortAssign(CMainFrame& frame, SettingsCommandHost& host)
{
    RunPortAssignment(host, [&frame, &host](PortRow row) {
        switch (row) {
        case PortRow::Gps1: RunInstrumentSheet(Instrument::Gps1, host); break;
        case PortRow::Gps2: RunInstrumentSheet(Instrument::Gps2, host); break;
        case PortRow::Sounder: OnSounderSetup(frame, host); break;
        case PortRow::Compass: RunInstrumentSheet(Instrument::Compass, host); break;
        case PortRow::Fixbox: RunInstrumentSheet(Instrument::Fixbox, host); break;
        case PortRow::Slope: RunInstrumentSheet(Instrument::Slope, host); break;
        case PortRow::Pressure: RunInstrumentSheet(Instrument::Pressure, host); break;
        }
    });
}

// Smoothing has no place in the built-in menus; it gets one in the settings menu, after the time zone.
void addSmoothMenuEntry(CMainFrame& frame)
{
    // Without the time zone action there is no place to insert. The second check keeps a repeated
    // call from adding the entry twice.
    QAction* neighbour = frame.CommandAction(ID_TIME_ZONE);
    if (!neighbour || frame.CommandAction(ID_SMOOTH_SETUP))
        return;
    auto* action = new QAction(QString::fromUtf8(kSmoothMenuText), &frame);
    // The id links the action to its command: connectCommand later looks it up through
    // CommandAction with the same id.
    action->setProperty("commandId", ID_SMOOTH_SETUP);
    // The time zone action may sit in several places; the cast keeps menus and passes over
    // toolbars and other owners.
    for (QObject* owner : neighbour->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            const QList<QAction*> actions = menu->actions();
            const qsizetype at = actions.indexOf(neighbour);
            // Inserts before the action that follows the neighbour. With five actions and the
            // neighbour at index 2, that is index 3; with the neighbour last at index 4 there is
            // none, and a null position makes Qt append the entry.
            menu->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, action);
        }
}

// An id with no action in the frame's menus is skipped silently. The frame is the connection's
// context object, so the connection ends when the frame is destroyed.
void connectCommand(CMainFrame& frame, int id, std::function<void()> run)
{
    // Enabled from now on; the frame's update rules, where a command has one, take over.
    if (QAction* action = frame.CommandAction(id)) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, &frame, std::move(run));
    }
}

} // namespace

// To be called once, when the menus exist: connections add up, so a second call would make each
// command run twice per click.
void AttachSettingsCommands(CMainFrame& frame, CDeviceTables& tables)
{
    // Has to come first, as the loop over the dialogs looks up the smoothing action by its id.
    addSmoothMenuEntry(frame);
    // The commands that run one dialog over the settings.
    using Run = std::function<void(SettingsCommandHost&)>;
    const std::pair<int, Run> dialogs[] = {
        {ID_GPS_FORWARD, [](SettingsCommandHost& h) { RunGpsDataForward(h); }},
        {ID_USER_STRING, [](SettingsCommandHost& h) { RunUserStringSend(h); }},
        {ID_DATA_SAVE, [](SettingsCommandHost& h) { RunDataSaveSetup(h); }},
        {ID_STORAGE, [](SettingsCommandHost& h) { RunStorageSetup(h); }},
        {ID_OFFSETS, [](SettingsCommandHost& h) { RunOffsetSetup(h); }},
        {ID_ANTENNA_HEIGHTS, [](SettingsCommandHost& h) { RunAntennaHeightSetup(h); }},
        {ID_SOUNDER_SETUP, [&frame](SettingsCommandHost& h) { OnSounderSetup(frame, h); }},
        {ID_DRAFT_SETUP, [&frame](SettingsCommandHost& h) { OnDraftSetup(frame, h); }},
        {ID_DELAY_SETUP, [&frame](SettingsCommandHost& h) { OnDelaySetup(frame, h); }},
        {ID_INPUT_COMPASS, [](SettingsCommandHost& h) { RunInputCompass(h); }},
        {ID_PORT_ASSIGN, [&frame](SettingsCommandHost& h) { OnPortAssign(frame, h); }},
        {ID_SMOOTH_SETUP, [](SettingsCommandHost& h) { RunSmoothSetup(h); }},
        {ID_TIME_ZONE, [](SettingsCommandHost& h) { RunTimeZoneSetup(h); }},
        {ID_WORK_RANGE,
         [&frame](SettingsCommandHost& h) {
             // The view moves to the work area only after OK, when the new area is already stored.
             if (RunWorkRangeSetup(h))
                 frame.SendViewCommand(VC_ZOOM_WORK_RANGE);
         }},
        {ID_SYSTEM_SETUP,
         [&frame](SettingsCommandHost& h) {
             // The frame itself is passed as the program settings, so the dialog's values go
             // straight into the frame's fields that WriteProgramSettings then saves.
             RunSystemSetup(h, frame, [&frame] { frame.WriteProgramSettings(); });
             frame.SendViewCommand(shell::vc::VC_INVALIDATE); // redrawn whatever the answer
         }},
        {ID_COMPASS_CORRECTION, [](SettingsCommandHost& h) { RunCompassCorrection(h); }},
    };
    // The table is local to this function, so each connection takes its own copy of run.
    for (const auto& [id, run] : dialogs)
        connectCommand(frame, id, [&frame, &tables, run] {
            // Built at the click and kept on the stack while the dialog runs, which is what lets
            // the commands hold references to it.
            SettingsCommandHost host = frameHost(frame, tables);
            run(host);
        });
    connectCommand(frame, ID_BASE_INFO, [&frame] { OnBaseInfo(frame); });
    connectCommand(frame, ID_LOG_NOTE, [&frame] {
        CNavLogEdit dialog(0, &frame);
        // The note is handed on as a prompt message; nothing is stored in the settings, so no host
        // is needed.
        if (dialog.exec() == QDialog::Accepted)
            ShowPromptMessage(dialog.m_strNote.toStdString(), 0);
    });
    // The display switches: the chart redraws (the filter zooms in a step) once it exists.
    const std::tuple<int, int ProjectSettings::*, int> switches[] = {
        {ID_SHOW_TRACK_POINTS, &ProjectSettings::bShowTrack, shell::vc::VC_INVALIDATE},
        {ID_SHOW_TRACK_LINE, &ProjectSettings::bShowTrackLine, shell::vc::VC_INVALIDATE},
        {ID_POINT_FILTER, &ProjectSettings::bFilter, shell::vc::VC_ZOOM_IN},
    };
    for (const auto& [id, field, viewCode] : switches)
        connectCommand(frame, id, [&frame, &tables, field, viewCode] {
            SettingsCommandHost host = frameHost(frame, tables);
            // The member pointer is applied to the same settings object the host points to, so the
            // write that follows includes the flipped flag. The view command comes last and is
            // sent even when no project was open to write to.
            ToggleDisplaySwitch(frame.m_ProjectSettings.*field, host);
            frame.SendViewCommand(viewCode);
        });
    connectCommand(frame, ID_MAP_ROTATE, [&frame, &tables] {
        SettingsCommandHost host = frameHost(frame, tables);
        // The dialog shows the turn the other way round from the stored one.
        CMapRotate dialog(&frame);
        // A stored turn of 30 is shown as -30, and an entered 15 is stored as -15. The sign has to
        // change in both places, or confirming an untouched dialog would turn the chart the other
        // way.
        dialog.m_dAngle = -frame.m_ProjectSettings.dMapRotate;
        dialog.UpdateData();
        if (dialog.exec() != QDialog::Accepted)
            return;
        frame.m_ProjectSettings.dMapRotate = -dialog.m_dAngle;
        // Sent once the new angle is stored and before the write, so the chart turns even when no
        // project is open.
        frame.SendViewCommand(shell::vc::VC_ROTATE_AT_CENTRE);
        FinishSettingsCommand(host);
    });
    // The pressure sensor has no command here; its sheet is reached through the port assignment
    // dialog.
    const std::pair<int, Instrument> commands[] = {
        {ID_GPS1_SETUP, Instrument::Gps1},     {ID_GPS2_SETUP, Instrument::Gps2},
        {ID_COMPASS_SETUP, Instrument::Compass}, {ID_FIXBOX_SETUP, Instrument::Fixbox},
        {ID_SLOPE_SETUP, Instrument::Slope},
    };
    for (const auto& [id, instrument] : commands)
        connectCommand(frame, id, [&frame, &tables, instrument] {
            SettingsCommandHost host = frameHost(frame, tables);
            RunInstrumentSheet(instrument, host);
        });
}

} // namespace acquisition::ui
