#include "simulator/ui/ondrevar_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/c_number.h"
#include "platform/registry.h"
#include "platform/serial_port.h"
#include "platform/system_clock.h"
#include "platform/ui/about_box.h"
#include "platform/ui/number_field.h"
#include "sounder/ini_file.h"

namespace simulator {
namespace {

constexpr const char* kProfileKey = "Software\\Ondrevar\\Ondrevar";
constexpr int kLogLimit = 1024;

std::string profile(const char* name, const char* fallback)
{
    return platform::registry::readString(platform::registry::Root::CurrentUser, kProfileKey, name, fallback);
}
void writeProfile(const char* name, const std::string& value)
{
    platform::registry::writeString(platform::registry::Root::CurrentUser, kProfileKey, name, value);
}

// The output frequencies the simulator sends at, Hz.
constexpr double kMinFrequency = 0.1, kMaxFrequency = 20.0;

// The stored frequency, which only a typed one within the range was written as; a profile edited
// by hand to something else is brought within it.
float limitedFrequency(const QString& text)
{
    const double f = platform::parseWholeFinite(text.toStdString()).value_or(kMinFrequency);
    return float(std::clamp(f, kMinFrequency, kMaxFrequency));
}

// A stored integer as atoi reads it, kept within an int.
int profileInt(const char* name, const char* fallback) { return sounder::scanInt(profile(name, fallback)); }

// What the typed fields may hold: a depth a depth word (cm, 16 bits) can carry, a pulse width well
// inside it, and the intensity and step the fields' validators allow.
constexpr double kMaxDepth = 655.35;
constexpr double kMaxPulseWidth = 50.0;
constexpr int kMaxTyped = 1000000;

} // namespace

COndrevarDlg::COndrevarDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("工控型测深仪波形模拟"));
    m_nPortIndex = profileInt("COM Port", "3");
    m_fFrequency = limitedFrequency(QString::fromStdString(profile("Frequency", "2.0")));
    m_bBinary = profileInt("Binary Msg", "0") != 0;

    auto* form = new QFormLayout;
    m_depthEdit = new QLineEdit(this);
    m_widthEdit = new QLineEdit(this);
    m_intensityEdit = new QLineEdit(this);
    m_intensityEdit->setValidator(new QIntValidator(0, kMaxTyped, this));
    m_stepEdit = new QLineEdit(this);
    m_stepEdit->setValidator(new QIntValidator(0, kMaxTyped, this));
    m_frequencyEdit = new QLineEdit(this);
    m_randomCheck = new QCheckBox(QStringLiteral("随机"), this);
    m_binaryCheck = new QCheckBox(QStringLiteral("二进制"), this);
    m_portList = new QComboBox(this);
    // Names for scripts and tests that drive the dialog.
    m_randomCheck->setObjectName(QStringLiteral("random"));
    m_depthEdit->setObjectName(QStringLiteral("depth"));
    m_widthEdit->setObjectName(QStringLiteral("width"));
    m_frequencyEdit->setObjectName(QStringLiteral("frequency"));
    m_binaryCheck->setObjectName(QStringLiteral("binary"));
    m_portList->setObjectName(QStringLiteral("ports"));
    form->addRow(QStringLiteral("水深(m)："), m_depthEdit);
    form->addRow(QStringLiteral("脉宽："), m_widthEdit);
    form->addRow(QStringLiteral("强度："), m_intensityEdit);
    form->addRow(QStringLiteral("水深增量(cm)："), m_stepEdit);
    form->addRow(QString(), m_randomCheck);
    form->addRow(QStringLiteral("输出频率：[0.1,20]"), m_frequencyEdit);
    form->addRow(QString(), m_binaryCheck);
    form->addRow(QStringLiteral("模拟信号输出端口："), m_portList);
    m_logBox = new QPlainTextEdit(this);
    m_logBox->setReadOnly(true);
    m_logBox->setObjectName(QStringLiteral("log"));
    auto* apply = new QPushButton(QStringLiteral("设置"), this);
    apply->setObjectName(QStringLiteral("apply"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    auto* about = new QPushButton(QStringLiteral("关于 Ondrevar(&A)..."), this);
    about->setObjectName(QStringLiteral("about"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(about);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_logBox);
    layout->addLayout(buttons);

    // Ports whose device is there, in number order.
    for (int n = 1; n <= 255; ++n) {
        std::error_code ec;
        if (std::filesystem::exists(platform::SerialPortMap::instance().devicePath(n), ec))
            m_portList->addItem(QStringLiteral("COM%1").arg(n));
    }
    UpdateData(false);

    connect(apply, &QPushButton::clicked, this, &COndrevarDlg::OnApply);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    connect(about, &QPushButton::clicked, this, &COndrevarDlg::OnAbout);
    connect(m_randomCheck, &QCheckBox::toggled, this, [this](bool on) { m_sim.m_bRandom = on; });
    connect(m_binaryCheck, &QCheckBox::toggled, this, [this] {
        UpdateData(true);
        writeProfile("Binary Msg", m_bBinary ? "1" : "0");
    });
    connect(m_stepEdit, &QLineEdit::textEdited, this, [this] { UpdateData(true); });
    connect(m_portList, &QComboBox::activated, this, &COndrevarDlg::OnPortChanged);
    connect(&m_timer, &QTimer::timeout, this, &COndrevarDlg::OnTimer);

    OpenPort();
    m_timer.start(int(1000 / m_fFrequency));
}

COndrevarDlg::~COndrevarDlg()
{
    m_timer.stop();
    m_Port.DetachDevice();
    m_Port.CloseConnection();
}

COndrevarDlg::Refusal COndrevarDlg::UpdateData(bool fromControls)
{
    if (fromControls) {
        // A field that is no number within its range keeps the value in use; the first refusal is
        // handed back for 设置 to show (the timer takes the fields on every tick and shows nothing).
        Refusal refusal;
        auto keep = [&refusal](QLineEdit* edit, const QString& message) {
            if (!message.isEmpty() && !refusal.edit)
                refusal = {edit, message};
        };
        double depth = m_sim.m_fDepth, width = m_sim.m_fPulseWidth;
        keep(m_depthEdit, NumberFieldRefusal(m_depthEdit->text(), 0.0, kMaxDepth, depth));
        keep(m_widthEdit, NumberFieldRefusal(m_widthEdit->text(), 0.0, kMaxPulseWidth, width));
        keep(m_intensityEdit, IntFieldRefusal(m_intensityEdit->text(), 0, kMaxTyped, m_sim.m_nIntensity));
        keep(m_stepEdit, IntFieldRefusal(m_stepEdit->text(), 0, kMaxTyped, m_sim.m_nDepthStep));
        double frequency = m_fFrequency;
        keep(m_frequencyEdit, NumberFieldRefusal(m_frequencyEdit->text(), kMinFrequency, kMaxFrequency, frequency));
        m_sim.m_fDepth = float(depth);
        m_sim.m_fPulseWidth = float(width);
        m_sim.m_bRandom = m_randomCheck->isChecked();
        m_bBinary = m_binaryCheck->isChecked();
        m_nPortIndex = m_portList->currentIndex();
        return refusal;
    }
    const QSignalBlocker b1(m_randomCheck), b2(m_binaryCheck), b3(m_portList);
    m_depthEdit->setText(QString::asprintf("%f", double(m_sim.m_fDepth)));
    m_widthEdit->setText(QString::asprintf("%f", double(m_sim.m_fPulseWidth)));
    m_intensityEdit->setText(QString::number(m_sim.m_nIntensity));
    m_stepEdit->setText(QString::number(m_sim.m_nDepthStep));
    m_frequencyEdit->setText(QString::asprintf("%.1f", double(m_fFrequency)));
    m_randomCheck->setChecked(m_sim.m_bRandom);
    m_binaryCheck->setChecked(m_bBinary);
    // An index beyond the list selects nothing.
    m_portList->setCurrentIndex(m_nPortIndex < m_portList->count() ? m_nPortIndex : -1);
    return {};
}

void COndrevarDlg::OpenPort()
{
    m_Port.Settings().PortName = m_portList->currentText().toStdString();
    if (!m_Port.Settings().PortName.empty())
        m_Port.OpenConnection(); // a port that cannot be opened is not reported
    m_Port.AttachDevice(this);
}

void COndrevarDlg::OnPortChanged()
{
    UpdateData(true);
    writeProfile("COM Port", std::to_string(m_nPortIndex));
    m_Port.CloseConnection();
    OpenPort();
}

void COndrevarDlg::OnApply()
{
    if (const Refusal refusal = UpdateData(true); refusal.edit) {
        // A label that gives its range after a colon ("输出频率：[0.1,20]") names the field before it.
        const QString name = NumberFieldName(this, refusal.edit).section(QChar(0xFF1A), 0, 0);
        QMessageBox::warning(this, QString(), NamedRefusal(name, refusal.message));
        refusal.edit->setFocus(Qt::OtherFocusReason);
        refusal.edit->selectAll();
        return;
    }
    // The frequency is taken, and kept for the next start, here rather than as it is typed: the
    // first digits of "35" would otherwise count before the second came.
    m_fFrequency = float(platform::parseWholeFinite(m_frequencyEdit->text().toStdString()).value_or(m_fFrequency));
    writeProfile("Frequency", m_frequencyEdit->text().trimmed().toStdString());
    m_timer.stop();
    m_timer.start(int(1000 / m_fFrequency));
}

void COndrevarDlg::OnTimer()
{
    if (!m_sim.m_bRandom)
        UpdateData(true);
    m_sim.RandomWalk(platform::currentTime());
    if (m_sim.m_bRandom) {
        m_depthEdit->setText(QString::asprintf("%f", double(m_sim.m_fDepth)));
        m_widthEdit->setText(QString::asprintf("%f", double(m_sim.m_fPulseWidth)));
        m_intensityEdit->setText(QString::number(m_sim.m_nIntensity));
    }
    m_sim.MakeProfile();
    if (m_bBinary)
        SendPulseBinary();
    else
        SendPulseText();
}

void COndrevarDlg::SendPulseText()
{
    const std::string text = m_sim.PulseText();
    SendData(text.data(), text.size());
}

void COndrevarDlg::SendPulseBinary()
{
    const std::string frame = m_sim.PulseBinary();
    SendData(frame.data(), frame.size());
}

void COndrevarDlg::OnAbout()
{
    // The product name and version, then the maker and the notice, two lines each.
    const QString version = QCoreApplication::applicationVersion();
    std::unique_ptr<QDialog> about(platform::ui::MakeAboutBox(
        this, QStringLiteral("关于 Ondrevar"),
        {QStringLiteral("Ondrevar\n") + (version.isEmpty() ? QStringLiteral("1.0") : version),
         QStringLiteral("Braxe Surveying & Mapping\n版权所有 (C) 2026")}));
    about->exec();
}

void COndrevarDlg::OnRawData(const char* data, std::size_t count)
{
    QString text = QString::fromLatin1(data, qsizetype(count));
    QMetaObject::invokeMethod(this, [this, text] {
        if (m_strLog.size() > kLogLimit)
            m_strLog.clear();
        m_strLog += text;
        const int scroll = m_logBox->verticalScrollBar()->value();
        m_logBox->setPlainText(m_strLog);
        m_logBox->verticalScrollBar()->setValue(scroll);
    }, Qt::QueuedConnection);
}

} // namespace simulator
