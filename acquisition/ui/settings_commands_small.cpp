// The settings commands of single small dialogs: typed heading, compass correction, smoothing,
// time zone and work area.
#include "acquisition/ui/settings_commands_common.h"

#include "acquisition/ui/port_assign_dlg.h"
#include "acquisition/ui/small_settings_dlgs.h"
#include "devices/compass_settings.h"
#include "devices/ui/compass_dlgs.h"

namespace acquisition::ui {

// The heading passes through text both ways: CompassInputText fills the field and
// CompassInputValue reads it back. The store closure captures locals by reference, which holds
// because ConfirmSettingsDialog runs it before returning.
bool RunInputCompass(SettingsCommandHost& host)
{
    project::ProjectSettings& s = *host.settings;
    CCompassInputDlg dialog(host.parent);
    dialog.m_bManual = s.bInputCompass != 0;
    dialog.m_strValue = QString::fromStdString(CompassInputText(s.dInputCompass));
    return ConfirmSettingsDialog(host, dialog, [&] {
        s.bInputCompass = dialog.m_bManual ? 1 : 0;
        s.dInputCompass = CompassInputValue(dialog.m_strValue.toStdString());
    });
}

// The correction goes in and out as a number, with no range check here.
bool RunCompassCorrection(SettingsCommandHost& host)
{
    project::ProjectSettings& s = *host.settings;
    CCompassCorr dialog(host.parent);
    dialog.m_dCorrection = s.dCompassCor;
    return ConfirmSettingsDialog(host, dialog, [&] { s.dCompassCor = dialog.m_dCorrection; });
}

// Position and heading smoothing are separate settings but are stored together by one OK.
bool RunSmoothSetup(SettingsCommandHost& host)
{
    project::ProjectSettings& s = *host.settings;
    CSmoothSetting dialog(host.parent);
    dialog.m_nPosSmooth = s.nPosSmooth;
    dialog.m_nHeadingSmooth = s.nHeadingSmooth;
    return ConfirmSettingsDialog(host, dialog, [&] {
        s.nPosSmooth = dialog.m_nPosSmooth;
        s.nHeadingSmooth = dialog.m_nHeadingSmooth;
    });
}

bool RunTimeZoneSetup(SettingsCommandHost& host)
{
    project::ProjectSettings& s = *host.settings;
    CZoneSet dialog(host.parent);
    dialog.m_dTimeZone = s.dGMTTime;
    return ConfirmSettingsDialog(host, dialog, [&] { s.dGMTTime = dialog.m_dTimeZone; });
}

// The size, position and scale are stored even when the area is switched off, so they are there
// when it is shown again.
bool RunWorkRangeSetup(SettingsCommandHost& host)
{
    project::ProjectSettings& s = *host.settings;
    CWorkRangeSetup dialog(host.parent);
    dialog.m_bShowRange = s.nDisRange != 0;
    dialog.m_dRangeWidth = s.dRangeWidth;
    dialog.m_dRangeHeight = s.dRangeHeight;
    dialog.m_dRangeXs = s.dRangeXs;
    dialog.m_dRangeYw = s.dRangeYw;
    dialog.m_nRangeScale = s.nRangeScale;
    return ConfirmSettingsDialog(host, dialog, [&] {
        s.nDisRange = dialog.m_bShowRange ? 1 : 0;
        s.dRangeWidth = dialog.m_dRangeWidth;
        s.dRangeHeight = dialog.m_dRangeHeight;
        s.dRangeXs = dialog.m_dRangeXs;
        s.dRangeYw = dialog.m_dRangeYw;
        s.nRangeScale = dialog.m_nRangeScale;
    });
}

// Does not end in FinishSettingsCommand, because these values belong to the program and not to a
// project.
bool RunSystemSetup(SettingsCommandHost& host, shell::ProgramSettings& p, const std::function<void()>& writeProgram)
{
    // The order must match the dialog's colour order, as both loops pair them by index. If
    // kColours grows, this list must grow too: the missing entries would be null and are
    // dereferenced below.
    int* colours[CSystemSet::kColours] = {&p.m_lbkColor, &p.m_lgridColor, &p.m_lboatColor, &p.m_lPlanlineColor,
                                          &p.m_ldeepFontColor};
    CSystemSet dialog(host.parent);
    for (int i = 0; i < CSystemSet::kColours; ++i)
        dialog.m_colours[i] = shell::ColorRef(*colours[i]);
    dialog.m_nFontSize = p.m_ldeepFontSize;
    dialog.m_bAutoStart = p.m_bAutoStart != 0;
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    for (int i = 0; i < CSystemSet::kColours; ++i)
        *colours[i] = int(dialog.m_colours[i]);
    p.m_ldeepFontSize = dialog.m_nFontSize;
    p.m_bAutoStart = dialog.m_bAutoStart ? 1 : 0;
    // The callback may be empty; the values are then changed in memory only.
    if (writeProgram)
        writeProgram();
    return true;
}

bool RunPortAssignment(SettingsCommandHost& host, const std::function<void(PortRow)>& rowSettings)
{
    project::ProjectSettings& s = *host.settings;
    // Taken before the dialog can change anything, since a row's settings button stores values
    // while the dialog is still open.
    const SavedPorts saved = SavePorts(s);
    CDialogCommInformation dialog(host.parent);
    dialog.m_values = PortAssignmentOf(s);
    dialog.onSettings = [&](PortRow row) {
        // The dialog's values go into the settings first, so the row's own sheet opens with them.
        // If the user changes a port to COM3 here and to COM4 in the sheet, the refresh below
        // brings COM4 back into the dialog. Without this step the refresh would overwrite the edit
        // with the old port.
        StorePortAssignment(s, dialog.m_values);
        if (rowSettings)
            rowSettings(row);
        RefreshPortRow(s, row, dialog.m_values);
    };
    dialog.OnInitDialog();
    const bool ok = host.runDialog(dialog) == QDialog::Accepted;
    if (ok)
        StorePortAssignment(s, dialog.m_values);
    else
        RestorePorts(s, saved);
    // Needed after Cancel as well: a row's sheet may already have written its ports to the file,
    // and this write puts the restored ones back.
    FinishSettingsCommand(host);
    return ok;
}

} // namespace acquisition::ui
