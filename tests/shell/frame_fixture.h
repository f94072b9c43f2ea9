#pragma once
// A main frame in a private folder: settings, registry, data root and link sockets of its own, and
// the close questions answered by the test.
#include <QCloseEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/paths.h"
#include "shell/ui/main_frame.h"

class TestFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    bool AskYesNo(const QString& text) override
    {
        questions << text;
        return answer;
    }
    // Closes as the user's close button does; true when the frame accepted.
    bool closeLikeUser()
    {
        QCloseEvent event;
        closeEvent(&event);
        return event.isAccepted();
    }
    QStringList questions;
    bool answer = true;
};

class FrameFolder {
public:
    FrameFolder()
    {
        const std::filesystem::path root = m_dir.path().toStdString();
        platform::paths::setConfigDir(root / "config");
        platform::paths::setDataRoot(root / "data");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((root / "run").string()));
        std::filesystem::create_directories(root / "run");
        std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
    }
    ~FrameFolder()
    {
        platform::paths::setConfigDir({});
        platform::paths::setDataRoot({});
    }
    std::filesystem::path root() const { return m_dir.path().toStdString(); }
    std::filesystem::path settingsFile() const { return platform::paths::configDir() / "kestrova.sys"; }

    std::unique_ptr<TestFrame> makeFrame()
    {
        auto frame = std::make_unique<TestFrame>(root() / "bin", settingsFile());
        if (frame->OnCreate() != 0)
            return nullptr;
        return frame;
    }

private:
    QTemporaryDir m_dir;
};
