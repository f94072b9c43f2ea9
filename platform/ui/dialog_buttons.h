#pragma once
// The confirm and cancel buttons a small dialog ends with, wired to the dialog's accept() and
// reject(); their texts are the dialog's own, "确定" and "取消" unless it says otherwise.
#include <QDialogButtonBox>
#include <QString>

#include <functional>

class QDialog;

namespace platform::ui {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& okText = QStringLiteral("确定"),
                                  const QString& cancelText = QStringLiteral("取消"));

// The same row for a dialog whose confirm button runs a step of its own (a check of what was typed,
// a store) in place of accept(); that step calls accept() itself when the dialog may close.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, std::function<void()> onOk,
                                  const QString& okText = QStringLiteral("确定"),
                                  const QString& cancelText = QStringLiteral("取消"));

} // namespace platform::ui
