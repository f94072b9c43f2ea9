#pragma once
// The modal windows a program opens while a test drives it: what each said, and the test's answer.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "screenshot.h"

namespace apptest {

// What a modal window says: its class, title and text (a message box's, or a program's own box
// that offers "messageText").
struct ModalSeen {
    QString className;
    QString title;
    QString text;

    static ModalSeen of(const QWidget& w)
    {
        const auto* box = qobject_cast<const QMessageBox*>(&w);
        return {QString::fromLatin1(w.metaObject()->className()), w.windowTitle(),
                box ? box->text() : w.property("messageText").toString()};
    }
};

// Dismisses a modal window as Escape would: a box by its escape button (No, Cancel), a dialog
// rejected.
inline void dismissModal(QWidget& w)
{
    auto* box = qobject_cast<QMessageBox*>(&w);
    if (box && box->escapeButton())
        box->escapeButton()->click();
    else if (auto* dialog = qobject_cast<QDialog*>(&w))
        dialog->reject();
    else
        w.close();
}

// How many ModalWindows live now: while one does, the test answers what the program opens.
inline int& modalAnswerersAlive()
{
    static int alive = 0;
    return alive;
}

// Watches a program window that a test drives: a modal window the program opens while no
// ModalWindows answers fails the test at once, naming what it said, and is dismissed, so that the
// test ends instead of waiting in it until the time limit.
class UnexpectedModals {
public:
    UnexpectedModals()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    UnexpectedModals(const UnexpectedModals&) = delete;
    UnexpectedModals& operator=(const UnexpectedModals&) = delete;

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || modalAnswerersAlive() > 0 || m_failed.contains(w))
            return;
        m_failed.push_back(w);
        const ModalSeen seen = ModalSeen::of(*w);
        ADD_FAILURE() << "a modal window the test did not expect: " << seen.className.toStdString() << " \""
                      << seen.title.toStdString() << "\": " << seen.text.toStdString();
        // From the event loop, not from the timer: a window its dismissal opens must be seen too.
        // The timer is the context: a call still queued when the watcher goes is dropped with it.
        QMetaObject::invokeMethod(&m_timer, [w = QPointer<QWidget>(w)] {
            if (w)
                dismissModal(*w);
        }, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_failed;
};

// Every modal window the program opens while the test runs, what it said, and the test's answer.
// A window no queued answer takes is dismissed as Escape would: a box by its escape button (No,
// Cancel), a dialog rejected.
class ModalWindows {
public:
    using Seen = ModalSeen;
    // Tries each new modal window with the queued answers in turn; an answer returns true when it
    // took the window (and is then used up).
    using Answer = std::function<bool(QWidget&)>;

    ModalWindows()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
        ++modalAnswerersAlive();
    }
    ~ModalWindows() { --modalAnswerersAlive(); }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    void answer(Answer a) { m_answers.push_back(std::move(a)); }
    // The next message box whose text holds `part` is answered with `button`.
    void answerBox(const QString& part, QMessageBox::StandardButton button)
    {
        answer([part, button](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            if (!box || !box->text().contains(part) || !box->button(button))
                return false;
            // Clicked, not closed with a result: the static boxes report the clicked button.
            box->button(button)->click();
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

    // The next file dialog is answered as a person does: the names typed into its name box (a
    // relative name is taken in the folder the dialog shows; several are quoted), then its OK, which
    // checks them as the dialog always does. The dialog is shot first when a screenshot is named.
    void answerFile(const QString& names, const QString& screenshot = {})
    {
        answerDialog<QFileDialog>([names, screenshot](QFileDialog& dialog) {
            if (!screenshot.isEmpty())
                testsupport::saveScreenshot(dialog, screenshot);
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    }

    // The message boxes' texts seen so far, in order.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Seen& s : seen)
            if (s.className == QLatin1String("QMessageBox") || !s.text.isEmpty())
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
        seen.push_back(ModalSeen::of(*w));
        // Answered from the event loop, not from the timer: an answer that opens another modal
        // window (a question on closing) must leave the timer free to see it. The timer is the
        // context, so that an answer still queued when the test's watcher has gone is dropped, not run on it.
        QMetaObject::invokeMethod(&m_timer, [this, w = QPointer<QWidget>(w)] {
            if (w)
                respond(*w);
        }, Qt::QueuedConnection);
    }

    void respond(QWidget& w)
    {
        // Taken out while it runs: an answer that opens a nested modal window meets the list again.
        for (std::size_t i = 0; i < m_answers.size(); ++i) {
            Answer a = std::move(m_answers[i]);
            m_answers.erase(m_answers.begin() + std::ptrdiff_t(i));
            if (a(w))
                return;
            // A nested window's answer may have shortened the list meanwhile.
            i = std::min(i, m_answers.size());
            m_answers.insert(m_answers.begin() + std::ptrdiff_t(i), std::move(a));
        }
        dismissModal(w);
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    QList<QPointer<QWidget>> m_handled;
};

} // namespace apptest
