#pragma once
// The message boxes of the project dialogs. Tests replace the handler to answer them.
#include <functional>
#include <string_view>

#include "project/project_session.h"

class QWidget;

namespace project::ui {

using MessageBoxHandler =
    std::function<MsgResult(QWidget* parent, std::string_view text, std::string_view caption, MsgButtons, MsgIcon)>;

// An empty handler brings back the real message box.
void SetMessageBoxHandler(MessageBoxHandler handler);

MsgResult ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption,
                         MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Information);

} // namespace project::ui
