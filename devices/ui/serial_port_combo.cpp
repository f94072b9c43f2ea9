/*
 * Checks typed line settings and runs a port list in which m_ports and the combo rows share one
 * index. FillPorts loads both, ShowPort selects among them, and onChosen gives a picked device
 * without a COM number its number and renames the row. FillPorts therefore has to run before
 * ShowPort can find an entry.
 */
#include "devices/ui/serial_port_combo.h"

#include "platform/serial_port.h"
#include "platform/ui/number_field.h"

QString PortLineRefusal(const PortLineTexts& typed, const PortLineTexts& shown)
{
    if (typed.port != shown.port && !ReadPortNumber(typed.port.toStdString()))
        return NamedRefusal(QStringLiteral("连接端口"), QString::fromUtf8(kPortTextMessage));
    int value = 0;
    QString refusal;
    if (typed.baud != shown.baud && !(refusal = IntFieldRefusal(typed.baud, 1, kMaxBaud, value)).isEmpty())
        return NamedRefusal(QStringLiteral("波特率"), refusal);
    if (typed.dataBits != shown.dataBits &&
        !(refusal = IntFieldRefusal(typed.dataBits, kMinDataBits, kMaxDataBits, value)).isEmpty())
        return NamedRefusal(QStringLiteral("数据位"), refusal);
    return {};
}

CSerialPortCombo::CSerialPortCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    connect(this, &QComboBox::activated, this, &CSerialPortCombo::onChosen);
}

void CSerialPortCombo::FillPorts()
{
    m_ports = ListSerialPorts();
    clear();
    for (const SerialPortEntry& e : m_ports)
        addItem(QString::fromStdString(e.text));
}

void CSerialPortCombo::ShowPort(const QString& text)
{
    // Port 0 marks an entry without a number, so n > 0 keeps a text that yields 0 from matching
    // it. setCurrentIndex does not emit activated, so showing a port assigns no number.
    const int n = PortNumberOfText(text.toStdString());
    for (std::size_t i = 0; i < m_ports.size(); ++i)
        if (n > 0 && m_ports[i].port == n) {
            setCurrentIndex(static_cast<int>(i));
            return;
        }
    setEditText(text);
}

// The number is taken the moment the device is chosen, so what the project stores is a COMn like
// every other port.
void CSerialPortCombo::onChosen(int index)
{
    // An entry that already has a number is left alone, and so is a row beyond m_ports, which an
    // editable box can gain from typed text.
    if (index < 0 || index >= static_cast<int>(m_ports.size()) || m_ports[index].port != 0)
        return;
    const int n = AssignComNumber(m_ports[index].path);
    if (n == 0) {
        if (onNoFreeNumber)
            onNoFreeNumber(QStringLiteral("没有空闲的COM编号"));
        return;
    }
    m_ports[index].port = n;
    m_ports[index].text = platform::SerialPortMap::instance().describe(n);
    setItemText(index, QString::fromStdString(m_ports[index].text));
}
