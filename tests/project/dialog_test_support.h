#pragma once
// Helpers of the project dialog tests: message boxes answered and recorded, and actions run on a
// modal dialog once it is up.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "project/ui/new_wizard_dlg.h"
#include "project/ui/project_message_box.h"
#include "test_support.h"

namespace projecttest {

// Records every message box of the dialogs and answers it (Ok or Yes unless told otherwise).
class MessageBoxes {
public:
    MessageBoxes()
    {
        project::ui::SetMessageBoxHandler([this](QWidget*, std::string_view text, std::string_view caption,
                                                 project::MsgButtons buttons, project::MsgIcon) {
            texts.emplace_back(text);
            captions.emplace_back(caption);
            if (!answers.empty()) {
                project::MsgResult r = answers.front();
                answers.pop_front();
                return r;
            }
            return buttons == project::MsgButtons::YesNo ? project::MsgResult::Yes : project::MsgResult::Ok;
        });
    }
    ~MessageBoxes() { project::ui::SetMessageBoxHandler({}); }
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::deque<project::MsgResult> answers;
};

// Runs act on the next modal dialog of type Dialog as soon as it is shown.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> act)
{
    // Owned by the application: a deferred delete that no later event loop reaches is still freed.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

template <class T>
T* child(QWidget& parent, const char* name)
{
    T* w = parent.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void click(QWidget& parent, const char* name)
{
    // A page just shown lays itself out in the event loop; the click must meet the laid-out button.
    QApplication::processEvents();
    // Near the left end: a check box stretched by its layout takes clicks only on its box and text.
    QAbstractButton* button = child<QAbstractButton>(parent, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Types a text key by key; QTest's own typing knows only the ASCII keys.
inline void type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

inline void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    type(edit, text);
}

// Chooses an item of a drop-down list with the keyboard, as a user does.
inline void choose(QComboBox* box, int index)
{
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// A double click on a list row, after the click that selects it.
inline void doubleClickRow(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline void waitFirstTick(project::ui::CNewWizardDlg& wizard)
{
    ASSERT_TRUE(testsupport::waitFor([&] { return wizard.m_bWaitFirstTick == 0; }));
}

} // namespace projecttest
