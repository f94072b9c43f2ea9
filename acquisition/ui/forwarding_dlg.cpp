/*
 * Provides two dialogs that set up data forwarding over a serial port: one for received GPS data,
 * with network settings as well, and one for a string composed from listed items. Both embed
 * PortLineControls, which shows, checks and reads back the port settings. The caller fills a
 * dialog's public members, calls OnInitDialog to show them, and finds the new values there after
 * acceptance. In accept each dialog does its checks first and writes the members only when they
 * have passed, so a refusal or a cancel changes nothing.
 */
#include "acquisition/ui/forwarding_dlg.h"

#include "devices/ui/serial_port_combo.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"
#include "project/survey_file_save.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace acquisition::ui {

namespace {

QComboBox* comboOf(QWidget* parent, const QStringList& items, bool editable)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    c->setEditable(editable);
    return c;
}

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// An empty refusal means the port line is accepted. Otherwise the text is shown under the dialog's
// own title and the caller must stay open.
bool portLineAccepted(QWidget* dialog, const PortLineControls& controls)
{
    const QString refusal = controls.refusal();
    if (!refusal.isEmpty())
        QMessageBox::warning(dialog, dialog->windowTitle(), refusal);
    return refusal.isEmpty();
}

// These are suggestions only: the combo is editable, so another rate can be typed and is judged by
// PortLineRefusal.
const QStringList kBaudRates = {"110",   "300",   "600",    "1200",   "2400",   "4800",   "9600",  "14400",
                                "19200", "38400", "57600", "115200", "230400", "460800", "921600"};

} // namespace

// The form is created without a parent layout. The dialog that owns the controls has to add form()
// to its own layout, which then takes ownership.
PortLineControls::PortLineControls(QWidget* parent, const QStringList& stopBits) : m_form(new QFormLayout)
{
    QFormLayout* form = m_form;
    m_port = new CSerialPortCombo(parent);
    m_port->setObjectName(QStringLiteral("port"));
    m_baud = comboOf(parent, kBaudRates, true);
    m_baud->setObjectName(QStringLiteral("baud"));
    m_dataBits = comboOf(parent, {"5", "6", "7", "8"}, true);
    m_dataBits->setObjectName(QStringLiteral("dataBits"));
    m_parity = comboOf(parent, {QStringLiteral("无"), QStringLiteral("奇校验"), QStringLiteral("偶校验")}, false);
    m_stopBits = comboOf(parent, stopBits, false);
    m_stopBits->setObjectName(QStringLiteral("stopBits"));
    form->addRow(QStringLiteral("连接端口:"), m_port);
    form->addRow(QStringLiteral("波 特 率:"), m_baud);
    form->addRow(QStringLiteral("数 据 位:"), m_dataBits);
    form->addRow(QStringLiteral("奇偶校验:"), m_parity);
    form->addRow(QStringLiteral("停 止 位:"), m_stopBits);
}

void PortLineControls::show(const PortLineMembers& m)
{
    // The port list is filled on each show, before the stored port is selected in it.
    m_port->FillPorts();
    m_port->ShowPort(m.m_strPort);
    m_baud->setEditText(m.m_strBaud);
    m_dataBits->setEditText(m.m_strDataBits);
    // The combo's index is the stored value: 0 for none, 1 for odd, 2 for even. A value outside
    // the list, such as 5, leaves the box blank instead of selecting a wrong parity.
    m_parity->setCurrentIndex(m.m_nParity >= 0 && m.m_nParity < m_parity->count() ? m.m_nParity : -1);
    // A stop-bit setting the list does not offer (1.5, stored by the port settings page) stays as it
    // is rather than turning into another on OK.
    if (m_stopBits->findText(m.m_strStopBits) < 0 && !m.m_strStopBits.isEmpty())
        m_stopBits->addItem(m.m_strStopBits);
    // With the choices "1" and "2", a stored "1.5" has just been appended and is found at index 2.
    // An empty setting is not appended, so findText gives -1 and nothing is selected.
    m_stopBits->setCurrentIndex(m_stopBits->findText(m.m_strStopBits));
    // Taken from the controls after filling, not from the members, so a line the user has not
    // touched compares equal in refusal(). This is why show() must come before refusal().
    m_shown = {m_port->currentText(), m_baud->currentText(), m_dataBits->currentText()};
}

QString PortLineControls::refusal() const
{
    return PortLineRefusal({m_port->currentText(), m_baud->currentText(), m_dataBits->currentText()}, m_shown);
}

void PortLineControls::read(PortLineMembers& m) const
{
    m.m_strPort = m_port->currentText();
    m.m_strBaud = m_baud->currentText();
    m.m_strDataBits = m_dataBits->currentText();
    m.m_nParity = m_parity->currentIndex();
    m.m_strStopBits = m_stopBits->currentText();
}

CGpsSendOther::CGpsSendOther(QWidget* parent)
    : QDialog(parent), m_controls(this, {"1", "2"})
{
    setWindowTitle(QStringLiteral("GPS数据转发"));
    QFormLayout* form = m_controls.form();
    m_checkUse = new QCheckBox(QStringLiteral("GPS数据转发(选中后接收的GPS数据将被转发)"), this);
    m_checkNet = new QCheckBox(QStringLiteral("网络转发"), this);
    m_editIP = new QLineEdit(this);
    m_editPort = new QLineEdit(this);
    // The validator limits typing but lets unfinished input such as an empty field stand, so
    // accept() still has to read and check the number.
    m_editPort->setValidator(new QIntValidator(0, 65535, m_editPort));
    m_editRover = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkUse);
    layout->addLayout(form);
    auto* net = new QFormLayout;
    net->addRow(m_checkNet);
    net->addRow(QStringLiteral("IP:"), m_editIP);
    net->addRow(QStringLiteral("端口:"), m_editPort);
    net->addRow(QStringLiteral("移动站标识:"), m_editRover);
    layout->addLayout(net);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CGpsSendOther::OnInitDialog()
{
    m_controls.show(m_port);
    m_checkUse->setChecked(m_bUse);
    m_checkNet->setChecked(m_bNetSend);
    m_editIP->setText(m_strIP);
    m_editPort->setText(QString::number(m_nPort));
    m_editRover->setText(m_strRoverID);
}

void CGpsSendOther::accept()
{
    const platform::NumberRange ports = project::ProjectSettingsIntegerRange("lport");
    int port = m_nPort;
    // The port line is checked first, and a refusal there skips the network port, so the user
    // deals with one problem at a time. The range comes from the project settings' "lport" entry
    // rather than from the validator above.
    if (!portLineAccepted(this, m_controls) || !ReadIntField(this, m_editPort, int(ports.min), int(ports.max), port))
        return;
    m_controls.read(m_port);
    m_bUse = m_checkUse->isChecked();
    m_bNetSend = m_checkNet->isChecked();
    // Spaces around the address are dropped, while the rover identifier is kept exactly as typed.
    m_strIP = m_editIP->text().trimmed();
    m_nPort = port;
    m_strRoverID = m_editRover->text();
    QDialog::accept();
}

CGpsUseDefStrSend::CGpsUseDefStrSend(QWidget* parent)
    : QDialog(parent), m_controls(this, {"1", "1.5", "2"})
{
    setWindowTitle(QStringLiteral("自定义字符串转发"));
    QFormLayout* form = m_controls.form();
    m_checkUse = new QCheckBox(QStringLiteral("自定义字符串转发(选中后将转发字符串)"), this);
    m_list = new QListWidget(this);
    // Rows follow the order of kUserOutputItems, and OnAdd passes the row number as the item.
    // Sorting or filtering this list would add the wrong items.
    for (std::string_view name : kUserOutputItems)
        m_list->addItem(q(name));
    m_editContent = new QLineEdit(this);
    // The text can only be changed through the three buttons, which keeps it in step with
    // m_content.
    m_editContent->setReadOnly(true);
    m_editSeparator = new QLineEdit(this);
    auto* add = new QPushButton(QStringLiteral("添加"), this);
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    auto* clear = new QPushButton(QStringLiteral("清除"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkUse);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("内容列表:"), this));
    layout->addWidget(m_list);
    auto* content = new QFormLayout;
    content->addRow(QStringLiteral("分隔符:"), m_editSeparator);
    content->addRow(m_editContent);
    layout->addLayout(content);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, clear})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    connect(add, &QPushButton::clicked, this, &CGpsUseDefStrSend::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CGpsUseDefStrSend::OnDelete);
    connect(clear, &QPushButton::clicked, this, &CGpsUseDefStrSend::OnClear);
}

void CGpsUseDefStrSend::OnInitDialog()
{
    m_controls.show(m_port);
    m_checkUse->setChecked(m_bUse);
    // A row is selected from the start, so the add button has an item to work on before the user
    // clicks the list.
    m_list->setCurrentRow(0);
    // The visible text is not stored: it is rebuilt from the saved items and separator each time
    // the dialog is initialised.
    m_content = UserStringContent::FromItems(m_strItems.toStdString(), m_strSeparator.toStdString());
    m_editSeparator->setText(m_strSeparator);
    m_editContent->setText(QString::fromStdString(m_content.text));
}

QString CGpsUseDefStrSend::contentText() const
{
    return m_editContent->text();
}

void CGpsUseDefStrSend::OnAdd()
{
    // The separator is read at the moment of adding, so one typed just before the click is already
    // used.
    m_content.Add(m_list->currentRow(), m_editSeparator->text().toStdString());
    m_editContent->setText(QString::fromStdString(m_content.text));
}

void CGpsUseDefStrSend::OnDelete()
{
    // Removes the item added last, whatever row is selected in the list.
    m_content.RemoveLast();
    m_editContent->setText(QString::fromStdString(m_content.text));
}

void CGpsUseDefStrSend::OnClear()
{
    m_content.Clear();
    m_editContent->clear();
}

// Items run together without a separator; that is allowed, but only when the user says so.
void CGpsUseDefStrSend::accept()
{
    if (!portLineAccepted(this, m_controls))
        return;
    // The question comes only after the port line has passed. Any answer but Yes keeps the dialog
    // open with everything entered still in place.
    if (m_editSeparator->text().isEmpty() &&
        QMessageBox::question(this, QString(), QStringLiteral("分隔符为空,确定吗?"), QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
        return;
    m_controls.read(m_port);
    m_bUse = m_checkUse->isChecked();
    m_strSeparator = m_editSeparator->text();
    // The item codes are saved, not the displayed text; OnInitDialog can build the text from them
    // again.
    m_strItems = QString::fromStdString(m_content.items);
    QDialog::accept();
}

} // namespace acquisition::ui
