/*
 * Turns the stored language number into the choice of string table and Qt translation. A start
 * calls LoadLanguage(), passes the value to ApplyLanguage(), then calls InstallQtTranslation(),
 * which relies on the table already chosen.
 */
#include "sounder/language.h"

#include <QLocale>

#include "platform/qt_translation.h"
#include "platform/registry.h"
#include "sounder/ini_file.h"
#include "sounder/string_table.h"

namespace sounder {
namespace {
int g_language = kLanguageAuto;
}

std::string LanguageKeyPath()
{
    return "SOFTWARE\\" + LoadString(ids::MakerName) + "\\Fathomix";
}

int LoadLanguage()
{
    const std::string text = platform::registry::readString(platform::registry::Root::LocalMachine, LanguageKeyPath(),
                                                            "Language", "200");
    // Only the first 254 bytes are scanned. Text without a leading number reads as 0, which is
    // English, while a missing value reads as 200.
    return scanInt(std::string_view(text).substr(0, 254));
}

// Writes the registry only; g_language and the loaded strings stay as they are.
bool SaveLanguage(int value)
{
    return platform::registry::writeString(platform::registry::Root::LocalMachine, LanguageKeyPath(), "Language",
                                           std::to_string(value));
}

bool IsChineseLanguage(int value, bool systemIsChinese)
{
    if (value == kLanguageAuto)
        return systemIsChinese;
    return value != kLanguageEnglish;
}

bool SystemIsChinese() { return QLocale::system().language() == QLocale::Chinese; }

int LanguageValue() { return g_language; }

void ApplyLanguage(int value)
{
    g_language = value;
    SetChineseStrings(IsChineseLanguage(value, SystemIsChinese()));
}

bool InstallQtTranslation(QTranslator& translator)
{
    // With English strings the translator is left untouched.
    return ChineseStrings() && platform::InstallQtChineseTranslation(translator);
}

} // namespace sounder
