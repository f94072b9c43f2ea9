/*
 * Frames a device page and the port page in a tabbed dialog, and implements several of the device
 * pages. The pages share one pattern: OnInitDialog shows public members in the controls and
 * readControls takes them back. On OK the sheet closes the page's port, checks typed numbers on
 * both tabs, and only then runs the callback that reads the device page. The fixbox page also
 * rewrites its command between ASCII and HEX text when the user clicks its radio buttons or use
 * switch.
 */
#include "devices/ui/instrument_sheet.h"

#include "devices/fixbox_command.h"
#include "platform/ui/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

CInstrumentSheet::CInstrumentSheet(const QString& caption, QWidget* devicePage, const QString& deviceCaption,
                                   CSurveyPortPage_2* portPage, std::function<void()> readDevicePage,
                                   QWidget* parent)
    : QDialog(parent), m_portPage(portPage), m_readDevicePage(std::move(readDevicePage))
{
    setWindowTitle(caption);
    m_tabs = new QTabWidget(this);
    // The device page has to be the first tab, because accept looks it up as widget 0.
    m_tabs->addTab(devicePage, deviceCaption);
    m_tabs->addTab(portPage, QStringLiteral("端口设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

// The device page is checked first, and a refusal brings the tab with the bad field to the front
// and keeps the sheet open. By then the port is closed and the port page's controls have been
// read, but the callback for the device page has not run.
void CInstrumentSheet::accept()
{
    m_portPage->ClosePagePort();
    m_portPage->readControls();
    // A device page that is not a TypedFieldsPage gives null here and passes without a check.
    auto* typedDevicePage = dynamic_cast<TypedFieldsPage*>(m_tabs->widget(0));
    if (typedDevicePage && !typedDevicePage->TypedNumbersAccepted()) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (!m_portPage->TypedNumbersAccepted()) {
        m_tabs->setCurrentWidget(m_portPage);
        return;
    }
    if (m_readDevicePage)
        m_readDevicePage();
    QDialog::accept();
}

// The close box lands here too (QDialog turns it into reject), so closing is Cancel.
void CInstrumentSheet::reject()
{
    m_portPage->ClosePagePort();
    QDialog::reject();
}

CSurveyFixboxPage1::CSurveyFixboxPage1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral(" FixBox"));
    m_cbModel = new QComboBox(this);
    m_cbModel->addItem(QStringLiteral("标准FixBox"));
    m_radioAscii = new QRadioButton(QStringLiteral("ASCII     如:$COMMAND>FIX"), this);
    m_radioBinary = new QRadioButton(QStringLiteral("二进制"), this);
    m_checkUse = new QCheckBox(QStringLiteral("使用设备"), this);
    m_editCommand = new QLineEdit(this);
    m_editCommand->setMaxLength(255);
    m_inform = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("提示"), text); };
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("FixBox型号:"), m_cbModel);
    form->addRow(m_radioAscii);
    form->addRow(m_radioBinary);
    form->addRow(new QLabel(QStringLiteral("如:HEX:24 43 4F 4D 4D 41 4E 44 3E 46 49 58"), this));
    form->addRow(QStringLiteral("命令:"), m_editCommand);
    form->addRow(m_checkUse);
    // clicked fires for the user's clicks but not for setChecked, so showMembers can set these
    // buttons without starting another conversion.
    connect(m_radioBinary, &QRadioButton::clicked, this, &CSurveyFixboxPage1::OnBinary);
    connect(m_radioAscii, &QRadioButton::clicked, this, &CSurveyFixboxPage1::OnAscii);
    connect(m_checkUse, &QCheckBox::clicked, this, &CSurveyFixboxPage1::OnUse);
}

void CSurveyFixboxPage1::OnInitDialog()
{
    m_nFixboxModel = 0;
    showMembers();
}

void CSurveyFixboxPage1::showMembers()
{
    m_cbModel->setCurrentIndex(m_nFixboxModel);
    (m_nCommandType == 1 ? m_radioBinary : m_radioAscii)->setChecked(true);
    m_checkUse->setChecked(m_bFixboxUse);
    m_editCommand->setText(m_strFixCommand);
}

void CSurveyFixboxPage1::readControls()
{
    m_nFixboxModel = m_cbModel->currentIndex();
    m_nCommandType = m_radioBinary->isChecked() ? 1 : 0;
    m_bFixboxUse = m_checkUse->isChecked();
    m_strFixCommand = m_editCommand->text();
}

void CSurveyFixboxPage1::OnBinary()
{
    // The radio button has already moved when clicked arrives, so m_nCommandType is read as 1
    // here. The call also picks up the text just typed before it is converted.
    readControls();
    m_strFixCommand = QString::fromLatin1(FixboxCommandToHex(m_strFixCommand.toLatin1().toStdString()));
    showMembers();
}

bool CSurveyFixboxPage1::toAscii()
{
    const std::optional<std::string> ascii = FixboxCommandAsciiForm(m_strFixCommand.toLatin1().toStdString());
    if (ascii)
        m_strFixCommand = QString::fromLatin1(*ascii);
    return ascii.has_value();
}

void CSurveyFixboxPage1::OnAscii()
{
    readControls();
    if (!toAscii()) {
        // readControls has just stored 0 from the ASCII button, so the type is put back to 1 and
        // showMembers checks the binary button again beside the unchanged command.
        m_nCommandType = 1;
        m_inform(QString::fromUtf8(kFixboxLineBreakMessage));
    }
    showMembers();
}

// The use switch converts to ASCII by the way; a command whose ASCII form cannot be kept simply stays
// in HEX form, without a message for a click that asked for nothing else.
void CSurveyFixboxPage1::OnUse()
{
    readControls();
    toAscii();
    showMembers();
}

CModelUsePage::CModelUsePage(const QString& caption, const QString& modelLabel, const QStringList& models,
                             const QString& useText, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
    m_cbModel = new QComboBox(this);
    m_cbModel->addItems(models);
    m_checkUse = new QCheckBox(useText, this);
    auto* form = new QFormLayout(this);
    form->addRow(modelLabel, m_cbModel);
    form->addRow(m_checkUse);
}

void CModelUsePage::OnInitDialog()
{
    // An index outside the list selects no row, and readControls then stores -1 unless the user
    // picks one: with four models, an index of 4 shows an empty box.
    m_cbModel->setCurrentIndex(m_nModel >= 0 && m_nModel < m_cbModel->count() ? m_nModel : -1);
    m_checkUse->setChecked(m_bUse);
}

void CModelUsePage::readControls()
{
    m_nModel = m_cbModel->currentIndex();
    m_bUse = m_checkUse->isChecked();
}

CModelUsePage* NewSurveyCompassPage(QWidget* parent)
{
    // m_nModel is the position in this list, 0 for NMEA Gyro up to 3 for Vector, so inserting a
    // model anywhere but at the end makes an index saved earlier point to another one.
    return new CModelUsePage(QStringLiteral("电罗经"), QStringLiteral("电罗经型号:"),
                             {QStringLiteral("NMEA Gyro"), QStringLiteral("Braxe电子罗盘"), QStringLiteral("磁罗经"),
                              QStringLiteral("Vector")},
                             QStringLiteral("使用设备"), parent);
}

CModelUsePage* NewSurveyPresSensorPage(QWidget* parent)
{
    return new CModelUsePage(QStringLiteral("压力传感器"), QStringLiteral("传感器型号:"),
                             {QStringLiteral("MiniLPS")}, QStringLiteral("使用设备"), parent);
}

CSurveySlopePage::CSurveySlopePage(QWidget* parent)
    : CModelUsePage(QStringLiteral("倾斜仪"), QStringLiteral("倾斜仪型号:"),
                    {QStringLiteral("AT-20X"), QStringLiteral("AT-20X(二进制)")},
                    QStringLiteral("使用该设备"), parent)
{
    auto* axis = new QGroupBox(QStringLiteral("方向选择"), this);
    m_radioX = new QRadioButton(QStringLiteral("使用X轴倾角"), axis);
    m_radioY = new QRadioButton(QStringLiteral("使用Y轴倾角"), axis);
    auto* box = new QVBoxLayout(axis);
    box->addWidget(m_radioX);
    box->addWidget(m_radioY);
    // The cast holds because the base constructor installed a QFormLayout on this page.
    static_cast<QFormLayout*>(layout())->addRow(axis);
}

void CSurveySlopePage::OnInitDialog()
{
    CModelUsePage::OnInitDialog();
    (m_nSlopeAxis == 0 ? m_radioX : m_radioY)->setChecked(true);
}

void CSurveySlopePage::readControls()
{
    CModelUsePage::readControls();
    // The axis is 0 or 1 after this, even if OnInitDialog was given another value, which it shows
    // as Y.
    m_nSlopeAxis = m_radioX->isChecked() ? 0 : 1;
}
