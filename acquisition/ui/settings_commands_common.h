#pragma once
// The steps every settings command shares, for the files that hold the commands.
#include "acquisition/ui/settings_commands.h"

namespace acquisition::ui {

// Shows the dialog (its members already filled); on OK runs store and writes the project settings
// (or says that no project is open). True when the user confirmed.
template <class Dialog, class Store>
bool ConfirmSettingsDialog(SettingsCommandHost& host, Dialog& dialog, Store&& store)
{
    dialog.OnInitDialog();
    if (host.runDialog(dialog) != QDialog::Accepted)
        return false;
    store();
    FinishSettingsCommand(host);
    return true;
}

} // namespace acquisition::ui
