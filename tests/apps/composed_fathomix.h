#pragma once
// Fathomix's main window built exactly as main() builds it, in folders of its own, for tests that
// drive the program as a crew does: through its menus, bars and echogram, answering the dialogs and
// message boxes it opens. Nothing here sets a hook or a switch of the program; what the fixture
// prepares is what a boat PC holds before the program starts: the stored language, Config.ini with
// the sounder's port, and pulse files.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <filesystem>
#include <string>
#include <vector>

#include "fathomix_window.h"
#include "modal_windows.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "sounder/es_pulse.h"
#include "sounder/fathomix_doc.h"
#include "sounder/language.h"
#include "sounder/large_file_mapping.h"
#include "sounder/program_folder.h"
#include "sounder/ui/fathomix_app.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/main_frame.h"
#include "sounder/ui/skin.h"
#include "test_support.h"

namespace apptest {

class ComposedFathomix {
public:
    struct Start {
        int language = sounder::kLanguageChinese; // the stored value the program starts with
        int sounderCom = 0;                        // COMn of the sounder in Config.ini; 0: none
        QStringList arguments;                     // after the program name (a pulse file)
        // Further settings files beside Config.ini (Beta.ini, Test.ini ...), name and text.
        std::vector<std::pair<std::string, std::string>> settingsFiles;
    };
    static Start inLanguage(int language)
    {
        Start start;
        start.language = language;
        return start;
    }

    ComposedFathomix() : ComposedFathomix(Start{}) {}
    explicit ComposedFathomix(const Start& start) : m_prepared(m_folders, start)
    {
        m_window = fathomix::ComposeMainWindow(m_app, QStringList{QStringLiteral("fathomix")} + start.arguments);
    }
    ComposedFathomix(const ComposedFathomix&) = delete;
    ComposedFathomix& operator=(const ComposedFathomix&) = delete;

    bool ok() const { return m_window.frame != nullptr; }
    sounder::CMainFrame& frame() const { return *m_window.frame; }
    sounder::CFathomixDoc& doc() const { return *m_window.doc; }
    sounder::CFathomixView& view() const { return *m_window.frame->View(); }
    const testsupport::PrivateFolders& folders() const { return m_folders; }
    // Where the program keeps Config.ini and the other settings files.
    std::filesystem::path programFolder() const { return sounder::GetProgramFolder(); }

    // Every action of the menu bar (sub-menus walked, separators left out) and of the tool bars.
    std::vector<QAction*> menuActions() const
    {
        std::vector<QAction*> found;
        for (QAction* top : m_window.frame->menuBar()->actions())
            if (top->menu())
                walk(top->menu(), found);
        return found;
    }
    std::vector<QAction*> barActions() const
    {
        std::vector<QAction*> found;
        for (QToolBar* bar : {m_window.frame->FileBar(), m_window.frame->ControlBar(), m_window.frame->ReplayBar()})
            for (QAction* a : bar->actions())
                if (!a->isSeparator())
                    found.push_back(a);
        return found;
    }
    // The menu command with the id (the range items carry their grade, not an id).
    QAction* action(int id) const
    {
        for (QAction* a : menuActions())
            if (!a->menu() && a->data().toInt() == id)
                return a;
        return nullptr;
    }
    // The menu path of an action, for messages: "设置 > 量程 > 8m".
    static QString pathOf(QAction* a)
    {
        QString path = a->text();
        for (QMenu* menu = parentMenu(a); menu; menu = parentMenu(menu->menuAction()))
            path = menu->title() + QStringLiteral(" > ") + path;
        return path;
    }

    // Opens the menus that hold the action as a click does, so their update rules run.
    void openMenusOf(QAction* a) const
    {
        std::vector<QMenu*> chain;
        for (QMenu* menu = parentMenu(a); menu; menu = parentMenu(menu->menuAction()))
            chain.insert(chain.begin(), menu);
        for (QMenu* menu : chain)
            emit menu->aboutToShow();
    }
    // Every menu's update rules run, as when the crew looks through the menus.
    void openAllMenus() const
    {
        for (QAction* top : m_window.frame->menuBar()->actions())
            if (top->menu())
                openTree(top->menu());
    }
    // Triggers the action as a click does; false when its update rule leaves it disabled.
    bool click(QAction* a) const
    {
        openMenusOf(a);
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // The same for a command named in sounder::cmd.
    bool run(unsigned id) const { return run(int(id)); }
    bool enabled(unsigned id) const { return enabled(int(id)); }
    bool run(int id) const
    {
        QAction* a = action(id);
        return a && click(a);
    }
    // The menu command with its menus opened, so its enabled and ticked states are the rules' now.
    QAction* shown(int id) const
    {
        QAction* a = action(id);
        if (a)
            openMenusOf(a);
        return a;
    }
    bool enabled(int id) const
    {
        const QAction* a = shown(id);
        return a && a->isEnabled();
    }
    bool checked(int id) const
    {
        const QAction* a = shown(id);
        return a && a->isChecked();
    }

    // Starts the sounder with Manual or Auto as the crew does, against a scripted sounder. The
    // program waits a second for the sounder's reply; on a machine loaded on every core the script's
    // reply may come later, and the program then says the mode failed, as for a sounder that is
    // off (the test's ModalWindows, asked for here, answers that box), and the crew presses the
    // button again. True once the sounder runs; a sounder that never answers fails every try.
    bool startSounder(const ModalWindows& /*answers a failed try's box*/, unsigned command) const
    {
        constexpr int kTries = 5;
        for (int i = 0; i < kTries; ++i) {
            if (!run(command))
                return false;
            if (doc().m_sounderRunning == 1)
                return true;
        }
        return false;
    }

    // The program's own message box (its first button is OK or Yes) whose text holds `part` is
    // answered with the first button, or the second when `first` is false.
    static void answerBox(ModalWindows& modals, const QString& part, bool first = true)
    {
        modals.answer([part, first](QWidget& w) {
            auto* box = dynamic_cast<sounder::CMyMessageBox*>(&w);
            if (!box || !box->MessageText().contains(part))
                return false;
            first ? box->accept() : box->reject();
            return true;
        });
    }

    // Closes the window as its close button does; true when the program accepted.
    bool close() const { return m_window.frame->close(); }

    // A pulse file made by the program's own store: a file-information record, pulses with a bottom
    // at `depthCm` (each pulse `stepCm` deeper than the one before), and a mark record after every
    // tenth pulse.
    static std::filesystem::path writePulseFile(const std::filesystem::path& path, int pulses, int depthCm = 1234,
                                                int stepCm = 0)
    {
        sounder::CLargeFileMapping<sounder::CESPulse> store;
        if (!store.Open(path, true))
            return {};
        sounder::CESPulse info;
        info.setKind(sounder::CESPulse::kFileInfo);
        store.Append(info);
        for (int i = 0; i < pulses; ++i) {
            sounder::CESPulse r;
            r.setKind(sounder::CESPulse::kPulse);
            r.setFirst(0, std::uint16_t(depthCm + i * stepCm));
            for (int k = 1; k < sounder::CESPulse::kEntries; ++k) {
                r.setFirst(k, std::uint16_t(depthCm - 300 + 5 * k));
                r.setSecond(k, std::uint16_t(k % 17 == 0 ? 90 : 10));
            }
            store.Append(r);
            if (i % 10 == 9) {
                sounder::CESPulse mark;
                mark.setKind(sounder::CESPulse::kMark);
                mark.setText(4, sounder::CESPulse::kSize - 4, "M" + std::to_string(i) + ",12:00:00\r\n");
                store.Append(mark);
            }
        }
        return path;
    }

private:
    static QMenu* parentMenu(QAction* a)
    {
        for (QObject* o : a->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o))
                return menu;
        return nullptr;
    }
    static void openTree(QMenu* menu)
    {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->menu())
                openTree(a->menu());
    }
    static void walk(QMenu* menu, std::vector<QAction*>& found)
    {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                walk(a->menu(), found);
            else
                found.push_back(a);
        }
    }

    // The folders are the program's until the application object, and with it the frame, has gone.
    struct Prepared {
        Prepared(testsupport::PrivateFolders& folders, const Start& start)
        {
            folders.enter();
            platform::paths::setConfigDir(folders.config());
            platform::paths::setDataRoot(folders.data());
            platform::registry::writeString(platform::registry::Root::LocalMachine, sounder::LanguageKeyPath(),
                                            "Language", std::to_string(start.language));
            platform::TextFileWriter config;
            config.line("[COM_ES]");
            config.line(start.sounderCom > 0 ? "Port=COM" + std::to_string(start.sounderCom) : std::string("Port="));
            config.commit(sounder::GetProgramFolder() / "Config.ini");
            for (const auto& [name, text] : start.settingsFiles) {
                platform::TextFileWriter file;
                file.text(text);
                file.commit(sounder::GetProgramFolder() / name);
            }
        }
        ~Prepared()
        {
            platform::paths::setConfigDir({});
            platform::paths::setDataRoot({});
        }
    };
    UnexpectedModals m_unexpectedModals; // first: it outlives the window and its closing
    testsupport::PrivateFolders m_folders;
    Prepared m_prepared;
    sounder::CFathomixApp m_app;
    fathomix::MainWindow m_window;
};

// Runs `act` on the dialog from an event of its own, so that a dialog or box `act` opens in turn is
// seen and answered by the modal watcher while `act` waits for it.
template <class Dialog>
void answerLater(ModalWindows& modals, std::function<void(Dialog&)> act)
{
    modals.answerDialog<Dialog>([act](Dialog& dialog) {
        QTimer::singleShot(0, &dialog, [act, &dialog] { act(dialog); });
    });
}

} // namespace apptest
