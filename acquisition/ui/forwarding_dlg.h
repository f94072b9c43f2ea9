#pragma once
// The two forwarding dialogs: GPS data forwarded as received to a serial port or over the network
// rover link ("GPS数据转发"), and a line of chosen record items sent on a serial port for every
// survey point ("自定义字符串转发"). Both edit members the command fills and reads back.
#include "acquisition/user_string.h"

#include <QDialog>
#include <QStringList>

#include "devices/ui/serial_port_combo.h"
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;

namespace acquisition::ui {

// Port, baud, data bits, parity and stop bits as the forwarding dialogs show them.
struct PortLineMembers {
    QString m_strPort;
    QString m_strBaud;
    QString m_strDataBits;
    int m_nParity = 0;
    QString m_strStopBits; // "1", "1.5", "2"
};

class PortLineControls {
public:
    // stopBits: the stop-bit texts the dialog offers.
    PortLineControls(QWidget* parent, const QStringList& stopBits);
    // The five rows, to be placed in the dialog's layout.
    QFormLayout* form() const { return m_form; }
    void show(const PortLineMembers& m);
    void read(PortLineMembers& m) const;
    // The refusal of what was typed, named by its row; empty when the line can be set to it.
    QString refusal() const;

private:
    QFormLayout* m_form;
    PortLineTexts m_shown;
    CSerialPortCombo* m_port;
    QComboBox* m_baud;
    QComboBox* m_dataBits;
    QComboBox* m_parity;
    QComboBox* m_stopBits;
};

class CGpsSendOther : public QDialog {
    Q_OBJECT
public:
    explicit CGpsSendOther(QWidget* parent = nullptr);
    void OnInitDialog();

    PortLineMembers m_port;
    bool m_bUse = false;
    bool m_bNetSend = false;
    QString m_strIP;
    int m_nPort = 0;
    QString m_strRoverID;

protected:
    void accept() override;

private:
    PortLineControls m_controls;
    QCheckBox* m_checkUse;
    QCheckBox* m_checkNet;
    QLineEdit* m_editIP;
    QLineEdit* m_editPort;
    QLineEdit* m_editRover;
};

class CGpsUseDefStrSend : public QDialog {
    Q_OBJECT
public:
    explicit CGpsUseDefStrSend(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnAdd();
    void OnDelete();
    void OnClear();

    PortLineMembers m_port;
    bool m_bUse = false;
    QString m_strSeparator;
    QString m_strItems; // "0:1:"

    QListWidget* itemList() const { return m_list; }
    QLineEdit* separatorEdit() const { return m_editSeparator; }
    QString contentText() const;

protected:
    void accept() override;

private:
    PortLineControls m_controls;
    UserStringContent m_content;
    QCheckBox* m_checkUse;
    QListWidget* m_list;
    QLineEdit* m_editContent;
    QLineEdit* m_editSeparator;
};

} // namespace acquisition::ui
