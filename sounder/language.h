#pragma once
// The user-interface language of the sounder program: a value in the registry (0 English,
// 200 automatic, anything else Chinese) chosen once at start; a change takes effect at the next
// start.
#include <string>

class QTranslator;

namespace sounder {

inline constexpr int kLanguageAuto = 200;
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageChinese = 1;

// HKLM "SOFTWARE\<maker>\Fathomix".
std::string LanguageKeyPath();

// The stored value; 200 when the key or the value is missing. Read as atoi reads it.
int LoadLanguage();
bool SaveLanguage(int value);

// Whether a value shows the Chinese resources; 200 follows the system language.
bool IsChineseLanguage(int value, bool systemIsChinese);
// Whether the system's language is Chinese (the locale of the environment).
bool SystemIsChinese();

// The value of the running program (set at start) and the resources it chose.
int LanguageValue();
void ApplyLanguage(int value);

// Qt's own texts (standard buttons, file dialogs, edit menus) in the language the program chose:
// for Chinese, Qt's Chinese translation is loaded into `translator` and installed in the
// application; English is Qt's own. False when nothing was installed. The translator must outlive
// its use; destroying it takes it out of the application.
bool InstallQtTranslation(QTranslator& translator);

} // namespace sounder
