#pragma once
// Kestrova's main window built exactly as main() builds it, in folders of its own, for tests that
// drive the program as a crew does: through its menus and chart, answering the dialogs and message
// boxes it opens. Nothing here sets a hook or a switch of the program; a test that needs one has
// found a feature that is not wired.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "kestrova_window.h"
#include "platform/paths.h"
#include "project/dialog_test_support.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_dlg.h"
#include "shell/ui/kestrova_app.h"
#include "shell/ui/main_frame.h"
#include "test_support.h"

namespace apptest {

// Every modal window the program opens while the test runs, what it said, and the test's answer.
// A window no queued answer takes is dismissed as Escape would: a box by its escape button (No,
// Cancel), a dialog rejected.
class ModalWindows {
public:
    struct Seen {
        QString className;
        QString title;
        QString text; // a message box's text
    };
    // Tries each new modal window with the queued answers in turn; an answer returns true when it
    // took the window (and is then used up).
    using Answer = std::function<bool(QWidget&)>;

    ModalWindows()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }

    void answer(Answer a) { m_answers.push_back(std::move(a)); }
    // The next message box whose text holds `part` is answered with `button`.
    void answerBox(const QString& part, QMessageBox::StandardButton button)
    {
        answer([part, button](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            if (!box || !box->text().contains(part))
                return false;
            // The static boxes (QMessageBox::information ...) answer with the button clicked; a box
            // ended by done() alone reports no button.
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->done(button);
            return true;
        });
    }
    // The next dialog of type Dialog is handed to act, which closes it.
    template <class Dialog>
    void answerDialog(std::function<void(Dialog&)> act)
    {
        answer([act](QWidget& w) {
            auto* dialog = dynamic_cast<Dialog*>(&w);
            if (!dialog)
                return false;
            act(*dialog);
            return true;
        });
    }

    // The message boxes' texts seen so far, in order.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Seen& s : seen)
            if (s.className == QLatin1String("QMessageBox"))
                texts << s.text;
        return texts;
    }
    bool sawBoxWith(const QString& part) const
    {
        for (const QString& t : boxTexts())
            if (t.contains(part))
                return true;
        return false;
    }

    std::vector<Seen> seen;

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_handled.contains(w))
            return;
        m_handled.push_back(w);
        auto* box = qobject_cast<QMessageBox*>(w);
        seen.push_back({QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
                        box ? box->text() : QString()});
        for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
            if ((*it)(*w)) {
                m_answers.erase(it);
                return;
            }
        }
        if (box && box->escapeButton())
            box->escapeButton()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    QList<QPointer<QWidget>> m_handled;
};

// The program in its own settings, data and runtime folders.
class ComposedKestrova {
public:
    ComposedKestrova() { m_window = kestrova::ComposeMainWindow(m_app, {QStringLiteral("kestrova")}); }
    ComposedKestrova(const ComposedKestrova&) = delete;
    ComposedKestrova& operator=(const ComposedKestrova&) = delete;

    bool ok() const { return m_window.frame != nullptr; }
    CMainFrame& frame() const { return *m_window.frame; }
    acquisition::CSurveyAcquisition& survey() const { return *m_window.survey; }
    const testsupport::PrivateFolders& folders() const { return m_folders; }

    // Triggers a menu command as a click does; false when it is missing or disabled.
    bool run(int id) const
    {
        m_window.frame->UpdateCommandStates();
        QAction* action = m_window.frame->CommandAction(id);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    bool enabled(int id) const
    {
        m_window.frame->UpdateCommandStates();
        QAction* action = m_window.frame->CommandAction(id);
        return action && action->isEnabled();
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

    // Closes the window as its close button does; true when the program accepted.
    bool close() const { return m_window.frame->close(); }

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
    testsupport::PrivateFolders m_folders;
    UseFolders m_use{m_folders};
    CKestrovaApp m_app;
    kestrova::MainWindow m_window;
};

} // namespace apptest
