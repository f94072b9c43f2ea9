#pragma once
// The modal windows a program opens while a test drives it: what each said, and the test's answer.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace apptest {

// Every modal window the program opens while the test runs, what it said, and the test's answer.
// A window no queued answer takes is dismissed as Escape would: a box by its escape button (No,
// Cancel), a dialog rejected.
class ModalWindows {
public:
    struct Seen {
        QString className;
        QString title;
        QString text; // a message box's text (also a program's own box that offers "messageText")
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
        auto* box = qobject_cast<QMessageBox*>(w);
        seen.push_back({QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
                        box ? box->text() : w->property("messageText").toString()});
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

} // namespace apptest
