#pragma once
// Helpers of the project dialog tests: message boxes answered and recorded, and actions run on a
// modal dialog once it is up.
#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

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
    auto* timer = new QTimer;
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

} // namespace projecttest
