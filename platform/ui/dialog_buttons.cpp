/*
 * Both overloads share one row builder that wires cancel to reject(); they differ only in what the
 * accepted signal runs.
 */
#include "platform/ui/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace platform::ui {

namespace {

QDialogButtonBox* cancellingRow(QDialog* dialog, const QString& okText, const QString& cancelText)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // The buttons keep their roles, so new texts do not change which signal a click emits.
    box->button(QDialogButtonBox::Ok)->setText(okText);
    box->button(QDialogButtonBox::Cancel)->setText(cancelText);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace

QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& okText, const QString& cancelText)
{
    QDialogButtonBox* box = cancellingRow(dialog, okText, cancelText);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return box;
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog, std::function<void()> onOk, const QString& okText,
                                  const QString& cancelText)
{
    QDialogButtonBox* box = cancellingRow(dialog, okText, cancelText);
    // The dialog is the context object: Qt drops the connection when it is destroyed, so onOk
    // cannot run afterwards.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, std::move(onOk));
    return box;
}

} // namespace platform::ui
