/*
 * Lets the user type the background map's rotation and hands it back in m_dAngle, which changes
 * only when the dialog is accepted with a valid number.
 */
#include "shell/ui/map_rotate.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <QLocale>
#include <cmath>

CMapRotate::CMapRotate(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("底图旋转角度设置"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("底图旋转角度："), this), 0, 0);
    layout->addWidget(m_edit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("度"), this), 0, 2);
    layout->addWidget(platform::ui::OkCancelButtons(this), 1, 0, 1, 3);
    // Shows the initial 0; a caller that sets m_dAngle afterwards must call UpdateData again.
    UpdateData();
}

void CMapRotate::UpdateData()
{
    m_edit->setText(QString::number(m_dAngle, 'g', 15));
}

void CMapRotate::accept()
{
    // A rotation of the chart: any angle within a turn either way.
    constexpr double kMaxAngle = 360.0;
    // Reading into a local keeps m_dAngle untouched when the text is refused.
    double value = m_dAngle;
    if (!ReadNumberField(this, m_edit, -kMaxAngle, kMaxAngle, value))
        return;
    m_dAngle = value;
    QDialog::accept();
}
