/*
 * Runs the project dialogs for the frame and carries their data in and out. Each dialog is filled
 * from the request and the frame's data, run modally, and read back only when it was accepted, so
 * a cancelled dialog leaves the caller's request as it was.
 */
#include "project/ui/project_dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "geodesy/string_table.h"
#include "project/device_names.h"
#include "project/ui/new_wizard_instrument_dlg.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_collect_dlg.h"
#include "project/ui/new_wizard_dlg.h"
#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

namespace project::ui {

// Texts and patterns alternate between the bars, so the loop takes them in pairs and stops at an
// empty text or a missing pattern. "A|*.a;*.b|B|*.c||" becomes "A (*.a *.b);;B (*.c)", the form Qt
// expects.
QString FileDialogFilter(std::string_view filter)
{
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

MsgResult ProjectDialogHost::MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                        MsgIcon icon)
{
    return ShowMessageBox(m_parent, text, caption, buttons, icon);
}

bool ProjectDialogHost::RunNewOpenDialog(NewOpenChoice& choice)
{
    // Only the open mode is passed in from choice; the other fields of choice are results.
    CNewOpenDlg dialog(m_data.m_arrRecentProjects, m_data.m_szProjectRoot, m_parent);
    dialog.m_nOpenMode = choice.m_nOpenMode;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.m_nOpenMode = dialog.m_nOpenMode;
    choice.m_szProjectName = dialog.m_szProjectName;
    choice.m_bUseOtherProject = dialog.m_bUseOtherProject;
    choice.m_nSelProject = dialog.m_nSelProject;
    return true;
}

bool ProjectDialogHost::RunWizard(WizardRequest& request)
{
    CNewWizardDlg wizard((m_data.m_szProjectRoot / "").string(), m_frame.m_szProjectFolder.string(), m_parent);
    // All inputs must be set before exec, which returns only when the wizard is closed. The
    // storage path and bModify go in only; settings and coordinate parameters also come back.
    wizard.m_pageCollect->m_szStoragePath = request.storagePath;
    wizard.SetCoordPar(request.coordPar);
    wizard.SetProjectSettings(request.settings);
    wizard.m_bModify = request.bModify;
    wizard.m_pageInstrument->SetDeviceNames(LoadDeviceNames(m_data.m_szUserFileFolder));
    if (wizard.exec() != QDialog::Accepted)
        return false;
    request.settings = wizard.m_ProjectSettings;
    request.coordPar = wizard.m_CoordPar;
    return true;
}

std::optional<std::filesystem::path> ProjectDialogHost::ChooseTemplateFile(const std::filesystem::path& startFolder)
{
    QString file = QFileDialog::getOpenFileName(m_parent, qs(kChooseTemplateTitle), qs(startFolder.string()),
                                                FileDialogFilter(kestrova::strings::k61653));
    // Qt returns an empty name when the user cancels, which is passed on as no value.
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(utf8(file));
}

} // namespace project::ui
