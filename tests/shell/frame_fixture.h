#pragma once
// A main frame in a private folder: settings, registry, data root and link sockets of its own, and
// the close questions answered by the test.
#include <QCloseEvent>
#include <QStringList>
#include <memory>

#include "platform/paths.h"
#include "shell/ui/main_frame.h"
#include "test_support.h"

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
    // The programs a test starts beside the frame (the link's peer) share its folders.
    FrameFolder()
    {
        m_folders.enter();
        platform::paths::setConfigDir(m_folders.config());
        platform::paths::setDataRoot(m_folders.data());
    }
    ~FrameFolder()
    {
        platform::paths::setConfigDir({});
        platform::paths::setDataRoot({});
    }
    std::filesystem::path root() const { return m_folders.root(); }
    std::filesystem::path settingsFile() const { return platform::paths::configDir() / "kestrova.sys"; }

    std::unique_ptr<TestFrame> makeFrame()
    {
        auto frame = std::make_unique<TestFrame>(root() / "bin", settingsFile());
        if (frame->OnCreate() != 0)
            return nullptr;
        return frame;
    }

private:
    testsupport::PrivateFolders m_folders;
};
