#pragma once
// The confirm and cancel buttons every small settings dialog ends with, their texts the dialog's own.
#include <QDialogButtonBox>
#include <QString>

class QDialog;

// Accepted and rejected are wired to the dialog's accept() and reject().
QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& okText,
                                  const QString& cancelText = QStringLiteral("取消"));
