#include "acquisition/ui/input_const_depth.h"

#include "platform/ui/dialog_buttons.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace acquisition::ui {

CInputConstDepth::CInputConstDepth(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("输入双频水深改正常值"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_edit = new QLineEdit(QString::number(double(m_fConstDepth)), this);
    auto* validator = new QDoubleValidator(this);
    validator->setLocale(QLocale::c());
    m_edit->setValidator(validator);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请输入双频水深常值(米):"), this));
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(platform::ui::OkCancelButtons(this, QStringLiteral("确认")));
}

void CInputConstDepth::accept()
{
    bool ok = false;
    const float value = QLocale::c().toFloat(m_edit->text(), &ok);
    if (!ok)
        return;
    m_fConstDepth = value;
    QDialog::accept();
}

} // namespace acquisition::ui
