#include "sounder/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

#include "platform/registry.h"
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
    return std::atoi(text.substr(0, 254).c_str());
}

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
    if (!ChineseStrings())
        return false;
    if (!translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace sounder
