#pragma once
// The application object: start-up of Kestrova in its fixed order, and the single-instance rule.
#include <QStringList>
#include <QTranslator>
#include <filesystem>
#include <memory>

#include "platform/single_instance.h"

class CMainFrame;

class CKestrovaApp {
public:
    CKestrovaApp();
    ~CKestrovaApp();

    // True to run the event loop; false to end (another copy runs, or the frame could not be made).
    bool InitInstance(const QStringList& arguments);

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }

    // HKLM key of the echo-sounder program; its Language value is set to Chinese when it exists.
    static constexpr const char* kSounderProgramKey = "SOFTWARE\\Braxe Surveying & Mapping\\Fathomix";

private:
    std::unique_ptr<platform::SingleInstance> m_instance;
    QTranslator m_qtTranslation; // Qt's own texts in Chinese, as the program's
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

// Whether the command line asks for a splash (embedding and automation switches turn it off).
bool ShowSplashFromCommandLine(const QStringList& arguments);
