/*
 * Assigns a serial port to each device row and opens a device's own settings from its button.
 * OnInitDialog() fills the lists and shows m_values, so the caller must set that member first.
 * Before OK or a settings call goes ahead, readControls() copies all rows into m_values and
 * portsAccepted() checks them. Since the copy precedes the check, m_values can change even if the
 * dialog is then cancelled.
 */
#include "acquisition/ui/port_assign_dlg.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"
#include "devices/ui/serial_port_combo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace acquisition::ui {

namespace {

// Indexed by PortRow, so the order must follow that enum. Each label ends in one colon, which
// portsAccepted() cuts off.
constexpr const char* kLabels[kPortRows] = {"GPS1端口:", "GPS2端口:", "测深仪端口:", "电罗经端口:",
                                            "Fixbox端口:", "角度传感器端口:", "压力传感器:"};
// The inclinometer and pressure-sensor rows are not offered here; their sheets are.
bool rowShown(int row) { return row != int(PortRow::Slope) && row != int(PortRow::Pressure); }

} // namespace

CDialogCommInformation::CDialogCommInformation(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("端口分配"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kPortRows; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kLabels[i]), this);
        auto* list = new CSerialPortCombo(this);
        list->setMinimumWidth(200);
        list->onNoFreeNumber = [this](const QString& text) {
            QMessageBox::warning(this, windowTitle(), text);
        };
        m_lists[i] = list;
        grid->addWidget(label, i, 0);
        grid->addWidget(list, i, 1);
        // The first receiver has no such box, which is why showRow() and readControls() test
        // m_checks[i] before using it.
        if (i != int(PortRow::Gps1)) {
            m_checks[i] = new QCheckBox(QStringLiteral("使用"), this);
            grid->addWidget(m_checks[i], i, 2);
        }
        m_buttons[i] = new QPushButton(QStringLiteral("设置"), this);
        grid->addWidget(m_buttons[i], i, 3);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] {
            // Reading every row first lets the handler work on what is currently typed, and a
            // refused port in any row stops the settings from opening. Afterwards only this row is
            // shown again, as only its values are expected to change.
            readControls();
            if (!portsAccepted())
                return;
            if (onSettings)
                onSettings(PortRow(i));
            showRow(PortRow(i));
        });
        // Hidden rows are still filled and read back like the others.
        if (!rowShown(i))
            for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(list),
                               static_cast<QWidget*>(m_checks[i]), static_cast<QWidget*>(m_buttons[i])})
                w->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CDialogCommInformation::OnInitDialog()
{
    for (int i = 0; i < kPortRows; ++i) {
        // The cast holds because the constructor puts nothing but CSerialPortCombo objects into
        // m_lists.
        auto* list = static_cast<CSerialPortCombo*>(m_lists[i]);
        list->FillPorts();
        // The sounder's list gains the internal port as an extra entry and is locked, so its row
        // only displays the assignment.
        if (i == int(PortRow::Sounder)) {
            list->addItem(QString::fromUtf8(kInternalPort));
            list->setEnabled(false);
        }
        showRow(PortRow(i));
    }
}

void CDialogCommInformation::showRow(PortRow row)
{
    const int i = int(row);
    const QString text = QString::fromStdString(m_values.texts[i]);
    if (row == PortRow::Sounder)
        m_lists[i]->setCurrentText(text);
    else
        static_cast<CSerialPortCombo*>(m_lists[i])->ShowPort(text);
    if (m_checks[i])
        m_checks[i]->setChecked(m_values.use[i] != 0);
}

void CDialogCommInformation::readControls()
{
    for (int i = 0; i < kPortRows; ++i) {
        m_values.texts[i] = m_lists[i]->currentText().toStdString();
        if (m_checks[i])
            m_values.use[i] = m_checks[i]->isChecked() ? 1 : 0;
    }
}

// A text that names no port is refused by its row before anything is stored, and the dialog stays.
bool CDialogCommInformation::portsAccepted()
{
    // Checks m_values, not the controls, so readControls() must have run just before.
    const std::optional<PortRow> refused = RefusedPortRow(m_values);
    if (!refused)
        return true;
    QString name = QString::fromUtf8(kLabels[int(*refused)]);
    // Drops the label's colon, so "GPS1端口:" is named as "GPS1端口".
    name.chop(1);
    QMessageBox::warning(this, windowTitle(), NamedRefusal(name, QString::fromUtf8(kPortTextMessage)));
    m_lists[int(*refused)]->setFocus(Qt::OtherFocusReason);
    return false;
}

void CDialogCommInformation::accept()
{
    readControls();
    if (portsAccepted())
        QDialog::accept();
}

} // namespace acquisition::ui
