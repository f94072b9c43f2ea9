/*
 * Shows the project's message boxes, or hands them to a replacement handler when one is set. The
 * handler is a single one shared by the whole program, and ShowMessageBox looks it up on every
 * call.
 */
#include "project/ui/project_message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

MessageBoxHandler& handler()
{
    // Being local, the object is constructed on first use, so a handler can be set even during
    // static initialisation of another source file.
    static MessageBoxHandler h;
    return h;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler h)
{
    handler() = std::move(h);
}

MsgResult ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption, MsgButtons buttons,
                         MsgIcon icon)
{
    if (handler())
        return handler()(parent, text, caption, buttons, icon);
    QMessageBox box(parent);
    box.setWindowTitle(qs(caption));
    box.setText(qs(text));
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    // button() returns null for a button that is not in the box, so each text is set only where it
    // applies. The standard buttons must already have been chosen above.
    if (auto* b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("确定"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("取消"));
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("是(&Y)"));
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("否(&N)"));
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    // Takes in the Cancel button and any result not listed above.
    default: return MsgResult::Cancel;
    }
}

} // namespace project::ui
