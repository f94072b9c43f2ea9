#pragma once
// Kestrova's main window built exactly as main() builds it, in folders of its own, for tests that
// drive the program as a crew does: through its menus and chart, answering the dialogs and message
// boxes it opens. Nothing here sets a hook or a switch of the program; a test that needs one has
// found a feature that is not wired.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrova_window.h"
#include "modal_windows.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "project/dialog_test_support.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_dlg.h"
#include "shell/ui/kestrova_app.h"
#include "shell/ui/main_frame.h"
#include "test_support.h"

namespace apptest {

// The program in its own settings, data and runtime folders.
class ComposedKestrova {
public:
    ComposedKestrova() : ComposedKestrova(std::make_shared<testsupport::PrivateFolders>()) {}
    // The program started again in the folders of an earlier start, as a crew restarts it; the
    // earlier one must have gone (one copy per user).
    explicit ComposedKestrova(std::shared_ptr<testsupport::PrivateFolders> folders)
        : m_folders(std::move(folders)), m_use(*m_folders)
    {
        m_window = kestrova::ComposeMainWindow(m_app, {QStringLiteral("kestrova")});
    }
    ComposedKestrova(const ComposedKestrova&) = delete;
    ComposedKestrova& operator=(const ComposedKestrova&) = delete;

    bool ok() const { return m_window.frame != nullptr; }
    CMainFrame& frame() const { return *m_window.frame; }
    acquisition::CSurveyAcquisition& survey() const { return *m_window.survey; }
    const testsupport::PrivateFolders& folders() const { return *m_folders; }
    std::shared_ptr<testsupport::PrivateFolders> sharedFolders() const { return m_folders; }

    // Triggers a menu command as a click does, after opening its menu; false when it is missing or
    // disabled.
    bool run(int id) const
    {
        if (!enabled(id))
            return false;
        m_window.frame->CommandAction(id)->trigger();
        return true;
    }
    // Whether the command is enabled when its menu opens (which is when the program decides).
    bool enabled(int id) const
    {
        QAction* action = m_window.frame->CommandAction(id);
        if (!action)
            return false;
        openMenusOf(*action);
        return action->isEnabled();
    }
    // Opens, as far as the program can tell, every menu that holds the action.
    void openMenusOf(QAction& action) const
    {
        for (QMenu* menu : m_window.frame->menuBar()->findChildren<QMenu*>())
            if (menu->actions().contains(&action))
                emit menu->aboutToShow();
    }

    // Creates a project through "新建工程" with the wizard's defaults, as a crew does; it is then open.
    bool createProject(ModalWindows& modals, const QString& name) const
    {
        modals.answerDialog<project::ui::CNewOpenDlg>([name](project::ui::CNewOpenDlg& dlg) {
            projecttest::type(projecttest::child<QLineEdit>(dlg, "projectName"), name);
            projecttest::click(dlg, "ok");
        });
        modals.answerDialog<project::ui::CNewWizardDlg>([](project::ui::CNewWizardDlg& wizard) {
            projecttest::waitFirstTick(wizard);
            projecttest::click(wizard, "page4");
            projecttest::click(wizard, "ok");
        });
        return run(project::ID_NEW_PROJECT) && m_window.frame->IsProjectOpen();
    }

    // Nothing is loading into the chart (tracks, a DXF, the graphics files).
    bool chartIdle() const
    {
        const shell::ChartLoadState& load = m_window.frame->m_ChartLoad;
        return !load.loadingRecords && !load.loadingDxf && !load.loadingGraphics;
    }

    // Closes the window as its close button does; true when the program accepted.
    bool close() const { return m_window.frame->close(); }

    // Opens the most recent project through "打开工程", as a crew does after a restart; it is then open.
    bool openRecentProject(ModalWindows& modals) const
    {
        // The dialog comes up choosing "open" with the newest project selected.
        modals.answerDialog<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dlg) { projecttest::click(dlg, "ok"); });
        return run(project::ID_OPEN_PROJECT) && m_window.frame->IsProjectOpen();
    }

private:
    // The folders are the program's until the application object, and with it the frame, has gone.
    struct UseFolders {
        explicit UseFolders(testsupport::PrivateFolders& folders)
        {
            folders.enter();
            platform::paths::setConfigDir(folders.config());
            platform::paths::setDataRoot(folders.data());
        }
        ~UseFolders()
        {
            platform::paths::setConfigDir({});
            platform::paths::setDataRoot({});
        }
    };
    UnexpectedModals m_unexpectedModals; // first: it outlives the window and its closing
    std::shared_ptr<testsupport::PrivateFolders> m_folders;
    UseFolders m_use;
    CKestrovaApp m_app;
    kestrova::MainWindow m_window;
};

// Closes the program as its close button does, once the chart has finished loading the project
// (the program ends only then), answering the exit question; true when it ended.
inline bool closeAnswering(ComposedKestrova& kestrova, ModalWindows& modals)
{
    testsupport::waitFor([&] { return kestrova.chartIdle(); }, 30000);
    modals.answerBox(QString::fromUtf8("确认退出系统?"), QMessageBox::Yes);
    return kestrova.close();
}

// Clicks the push button of `widget` that reads `text`; a failure of the test when there is none.
inline void clickButton(QWidget& widget, const QString& text)
{
    for (QPushButton* b : widget.findChildren<QPushButton*>())
        if (b->text() == text)
            return b->click();
    ADD_FAILURE() << text.toStdString();
}

// The bytes of a file; empty when there is none.
inline std::string bytesOf(const std::filesystem::path& path)
{
    std::string bytes;
    platform::readFileBytes(path, bytes);
    return bytes;
}

} // namespace apptest
