#include "shell/ui/kestrova_app.h"

#include <QCoreApplication>
#include <clocale>

#include "platform/paths.h"
#include "platform/qt_translation.h"
#include "platform/registry.h"
#include "platform/temporary_files.h"
#include "shell/app_globals.h"
#include "shell/frame_rules.h"
#include "shell/program_settings.h"
#include "shell/string_table.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/splash_wnd.h"

CKestrovaApp::CKestrovaApp() = default;

CKestrovaApp::~CKestrovaApp()
{
    m_pMainWnd.reset();
}

bool ShowSplashFromCommandLine(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        const QString word = argument.mid(1).toLower();
        if ((argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('/'))) &&
            (word == QLatin1String("embedding") || word == QLatin1String("automation")))
            return false;
    }
    return true;
}

bool CKestrovaApp::InitInstance(const QStringList& arguments)
{
    const auto title = kestrova::strings::k61209;
    g_strMainTitle = std::string(title);
    const QString mainTitle = QString::fromUtf8(title.data(), qsizetype(title.size()));

    // One copy per user: a second one shows the first maximised and ends.
    m_instance = std::make_unique<platform::SingleInstance>(mainTitle);
    if (m_instance->raiseRunningCopy())
        return false;

    CSplashWnd::EnableSplash(ShowSplashFromCommandLine(arguments));

    // Texts follow the user's locale; numbers are always read and written the C way.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    platform::InstallQtChineseTranslation(m_qtTranslation);

    // Saves cut short by a kill left their temporary files beside the program's settings.
    platform::removeStaleTemporaries(platform::paths::configDir());
    platform::removeStaleTemporaries(shell::ProjectsRoot());

    const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    m_pMainWnd = std::make_unique<CMainFrame>(programFolder,
                                              platform::paths::configDir() / shell::kProgramSettingsFileName);
    if (m_pMainWnd->OnCreate() != 0) {
        m_pMainWnd.reset();
        return false;
    }
    QObject::connect(m_instance.get(), &platform::SingleInstance::showRequested, m_pMainWnd.get(), [this] {
        m_pMainWnd->showMaximized();
        m_pMainWnd->raise();
        m_pMainWnd->activateWindow();
    });
    m_pMainWnd->showMaximized();

    // The echo-sounder program reads its language at start; only an existing key is written.
    using platform::registry::Root;
    if (platform::registry::keyExists(Root::LocalMachine, kSounderProgramKey))
        platform::registry::writeString(Root::LocalMachine, kSounderProgramKey, "Language", "1");

    m_pMainWnd->setWindowTitle(mainTitle);
    m_pMainWnd->update();
    return true;
}
