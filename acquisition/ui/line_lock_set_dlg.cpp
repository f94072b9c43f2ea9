/*
 * Offers the two selection modes as radio buttons beside a distance field and checks that distance
 * on OK. The constructor fills the controls from its arguments. AutomaticChosen() and
 * DistanceText() read the live widgets, so the caller must query them while the dialog still
 * exists.
 */
#include "acquisition/ui/line_lock_set_dlg.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace acquisition::ui {

namespace {

// Metres from the line within which it is locked.
constexpr double kMaxLockDistance = 1.0e6;

} // namespace

CLineLockSetDlg::CLineLockSetDlg(bool autoSelect, double lockDistance, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("测线锁定设置"));
    auto* group = new QGroupBox(QStringLiteral("测线锁定方式"));
    m_automatic = new QRadioButton(QStringLiteral("自动锁定测线"));
    m_manual = new QRadioButton(QStringLiteral("手工选择测线"));
    (autoSelect ? m_automatic : m_manual)->setChecked(true);
    // Adding both buttons to this layout gives them the same parent, which is what makes them
    // exclude each other.
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(m_automatic);
    choices->addWidget(m_manual);

    m_distance = new QLineEdit(QString::asprintf("%.3f", lockDistance));
    auto* distanceRow = new QHBoxLayout;
    auto* distanceLabel = new QLabel(QStringLiteral("锁定距离(米)"));
    distanceLabel->setBuddy(m_distance);
    distanceRow->addWidget(distanceLabel);
    distanceRow->addWidget(m_distance);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(distanceRow);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

bool CLineLockSetDlg::AutomaticChosen() const
{
    return m_automatic->isChecked();
}

void CLineLockSetDlg::accept()
{
    double distance = 0.0;
    // In manual mode the distance goes unchecked, so DistanceText() may then return any text, even
    // an empty one. The parsed number is dropped; only acceptance or refusal counts.
    if (m_automatic->isChecked() && !ReadNumberField(this, m_distance, 0.0, kMaxLockDistance, distance))
        return;
    QDialog::accept();
}

QString CLineLockSetDlg::DistanceText() const
{
    return m_distance->text();
}

} // namespace acquisition::ui
