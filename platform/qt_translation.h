#pragma once
// Qt's own texts (standard buttons, file dialogs, edit menus) in Chinese, for programs whose own
// texts are Chinese: without it a "确认退出系统?" question offers "Yes" and "No".
class QTranslator;

namespace platform {

// Loads Qt's Chinese translation into `translator` and installs it in the application. False when
// the translation is not installed (Debian's qt6-translations-l10n). The translator must outlive
// its use; destroying it takes it out of the application.
bool InstallQtChineseTranslation(QTranslator& translator);

} // namespace platform
