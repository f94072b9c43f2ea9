/*
 * Builds two small input forms and moves their values between public members and controls. The
 * constructors only lay out the controls, so OnInitDialog has to run after the caller has set the
 * members and before the dialog is shown. Accepting copies the controls back, and cancelling
 * leaves the members as they were. The heading is kept as typed text, while the correction has to
 * read as a number first.
 */
#include "devices/ui/compass_dlgs.h"

#include "devices/compass_settings.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

CCompassInputDlg::CCompassInputDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("手工输入罗经值"));
    m_check = new QCheckBox(QStringLiteral("手工输入罗经值"), this);
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(int(kCompassInputWidth));
    auto* form = new QFormLayout(this);
    form->addRow(m_check);
    form->addRow(QStringLiteral("输入罗经值(dd.mmss):"), m_edit);
    form->addRow(platform::ui::OkCancelButtons(this));
    connect(m_check, &QCheckBox::toggled, m_edit, &QLineEdit::setEnabled);
}

void CCompassInputDlg::OnInitDialog()
{
    m_check->setChecked(m_bManual);
    m_edit->setText(m_strValue);
    // setChecked emits toggled only on a change, so with m_bManual false and the box already clear
    // the connection alone would leave the edit enabled.
    m_edit->setEnabled(m_bManual);
}

void CCompassInputDlg::accept()
{
    m_bManual = m_check->isChecked();
    m_strValue = m_edit->text();
    QDialog::accept();
}

CCompassCorr::CCompassCorr(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("罗经角改正设置"));
    m_edit = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("罗经角改正值:(dd.mmss)"), m_edit);
    layout->addLayout(form);
    auto* note = new QLabel(
        QStringLiteral("   罗经角改正值CorrA是电罗经测出值(A1)与真值(A2)之间的固定差值。    \r\n公式为：A2 = A1 + CorrA"), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(platform::ui::OkCancelButtons(this, QStringLiteral("设置")));
}

void CCompassCorr::OnInitDialog()
{
    m_edit->setText(NumberFieldText(m_dCorrection));
}

void CCompassCorr::accept()
{
    constexpr double kAny = std::numeric_limits<double>::max();
    double value = m_dCorrection;
    if (!ReadNumberField(this, m_edit, -kAny, kAny, value))
        return;
    m_dCorrection = value;
    QDialog::accept();
}
