#pragma once
// The "确定" / "取消" row of the chart's modal dialogs, bound to the dialog's accept and reject.
#include <QDialog>
#include <QDialogButtonBox>

namespace chart::ui {

inline QDialogButtonBox* OkCancelButtons(QDialog* dlg)
{
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}

} // namespace chart::ui
