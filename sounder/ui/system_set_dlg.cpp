/*
 * Two dialogs for the serial ports and the communication settings. CSerialSetDlg edits one port's
 * settings and writes them back when all its entries are valid. CSystemSetDlg opens it on a copy
 * of a port's settings and applies an accepted copy to the document's port at once, while its own
 * combos and timer are gathered on OK and kept only if ValidateSystemSettings accepts them. The
 * colour swatches work on the palette it was given, not on a copy.
 */
#include "sounder/ui/system_set_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <limits>

#include "platform/ui/number_field.h"

#include "sounder/pulse_color_control.h"
#include "sounder/settings_forms.h"
#include "sounder/string_table.h"
#include "sounder/ui/color_pic_box.h"
#include "sounder/ui/depth_font_dlg.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/sounder_dialogs.h"

namespace sounder {
namespace {

// Stands in the port box for an empty port name. show() and OnOK both use it, so a closed port
// makes the way to text and back unchanged.
QString closedText() { return QString::fromStdString(LoadString(ids::PortClosed)); }

QComboBox* combo(QWidget* parent, QRect geometry, const QStringList& items, bool editable = false)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    // setEditText() has an effect on editable boxes only, so show() sets the fixed lists by index
    // instead.
    c->setEditable(editable);
    c->setGeometry(geometry);
    return c;
}

// The position in these two lists is the value kept in Line.parity and Line.stopBits: EVEN is 2,
// and so is TWO. Changing the order would change the meaning of settings already made.
const QStringList kParity{"NONE", "ODD", "EVEN", "MARK", "SPACE"};
const QStringList kStopBits{"ONE", "ONE5", "TWO"};

} // namespace

CSerialSetDlg::CSerialSetDlg(CMiniDCB& settings, const std::vector<int>& ports, QWidget* parent)
    : CSkinDialog(parent), m_settings(settings)
{
    setWindowTitle(Tr("Port Setting", "串口设置"));
    setFixedSize(330, 290);
    const char* labels[][2] = {{"Port:", "端  口:"}, {"Baudrate:", "波特率:"}, {"Parity:", "校验位:"},
                               {"Databits:", "数据位:"}, {"Stopbit:", "停止位:"}};
    for (int i = 0; i < 5; ++i)
        MakeSkinLabel(Tr(labels[i][0], labels[i][1]), this, QRect(30, 45 + i * 34, 80, 24));
    QStringList portItems{closedText()};
    for (const int n : ports)
        portItems << QString::fromStdString(platform::SerialPortMap::instance().describe(n));
    m_port = combo(this, QRect(110, 45, 190, 24), portItems, true);
    m_baud = combo(this, QRect(110, 79, 190, 24), {"4800", "9600", "19200", "57600", "115200"}, true);
    m_parity = combo(this, QRect(110, 113, 190, 24), kParity);
    m_dataBits = combo(this, QRect(110, 147, 190, 24), {"8", "7", "6"}, true);
    m_stopBits = combo(this, QRect(110, 181, 190, 24), kStopBits);
    const int y = height() - 45;
    connect(MakeSkinButton(Tr("Default", "默认设置"), this, QRect(20, y, 82, 30)), &QPushButton::clicked, this,
            &CSerialSetDlg::OnDefault);
    connect(MakeSkinButton(Tr("Modify", "修改"), this, QRect(124, y, 82, 30)), &QPushButton::clicked, this,
            &CSerialSetDlg::OnOK);
    connect(MakeSkinButton(Tr("Cancel", "取消"), this, QRect(228, y, 82, 30)), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it fills the boxes made above.
    show(settings);
}

void CSerialSetDlg::show(const CMiniDCB& s)
{
    // An empty name shows as the closed text. A rate missing from the list, such as 38400, still
    // appears because the box takes text. The fixed lists take an index held in their range: a
    // parity of 7 shows as SPACE, one of -1 as NONE.
    m_port->setEditText(s.PortName.empty() ? closedText() : QString::fromStdString(s.PortName));
    m_baud->setEditText(QString::number(s.Line.baudRate));
    m_parity->setCurrentIndex(std::clamp(s.Line.parity, 0, 4));
    m_dataBits->setEditText(QString::number(s.Line.dataBits));
    m_stopBits->setCurrentIndex(std::clamp(s.Line.stopBits, 0, 2));
}

// Changes the boxes only; the settings stay as they are until Modify.
void CSerialSetDlg::OnDefault() { show(CMiniDCB{}); }

void CSerialSetDlg::OnOK()
{
    // A rate typed beyond the list is taken as typed; a text that is no whole rate, or data bits
    // outside 5 to 8, is refused with the field's name, the dialog stays open and nothing changes.
    int baud = 0;
    // Both numbers go into locals first, so that a good rate followed by data bits of 9 leaves the
    // settings untouched.
    int bits = 0;
    QComboBox* refused = nullptr;
    int field = 0;
    // An empty refusal means the number was accepted and stored in baud. The checks stop at the
    // first refusal, so one message names one field.
    if (!IntFieldRefusal(m_baud->currentText(), 1, std::numeric_limits<int>::max(), baud).isEmpty()) {
        refused = m_baud;
        field = ids::BaudRateField;
    } else if (!IntFieldRefusal(m_dataBits->currentText(), 5, 8, bits).isEmpty()) {
        refused = m_dataBits;
        field = ids::DataBitsField;
    }
    if (refused) {
        ShowMessage(QString::fromStdString(FieldRefusalText(field)), MB_KIND_WARNING, QStringLiteral("warn"));
        refused->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The closed text goes along so that this choice can be told from the name of a port.
    m_settings.PortName = PortNameOfChoice(m_port->currentText().toStdString(), closedText().toStdString());
    m_settings.Line.baudRate = baud;
    m_settings.Line.parity = m_parity->currentIndex();
    m_settings.Line.dataBits = bits;
    m_settings.Line.stopBits = m_stopBits->currentIndex();
    accept();
}

// ---------------------------------------------------------------------------------------------

CSystemSetDlg::CSystemSetDlg(CFathomixDoc& doc, const SystemSettings& settings, CPulseColorControl* palette,
                             QWidget* parent)
    : CSkinDialog(parent), m_doc(doc), m_settings(settings), m_palette(palette)
{
    setWindowTitle(Tr("Communication Setting", "通讯设置"));
    setFixedSize(600, 460);
    // Ports in document order: sounder, depth output, tide gauge, second output, heave sensor.
    // A group's mnemonic takes the keyboard to its Port Setting button.
    const char* groups[][2] = {{"&Echo Sounder", "测深仪(&E)"}, {"Output Depth", "水深输出"}, {"Tide Gauge", "报潮仪"},
                               {"&Braxe Haldon", "Kestrova(&M)"}, {"Heave Sensor", "涌浪滤波"}};
    // Gives the row of each port, as the order on screen differs from that in the document. The
    // tide gauge, port 2, is in row 4 at y = 45 + 4 * 40 = 205; port 3 is in row 2 at y = 125. Row
    // 3 holds no port.
    const int rowOf[CFathomixDoc::kPorts] = {0, 1, 4, 2, 5};
    for (int port = 0; port < CFathomixDoc::kPorts; ++port) {
        const int y = 45 + rowOf[port] * 40;
        auto* title = MakeSkinLabel(Tr(groups[port][0], groups[port][1]), this, QRect(20, y, 110, 24));
        title->setFont(SkinLabelFont(700));
        m_portTexts[std::size_t(port)] = MakeSkinLabel(QString(), this, QRect(130, y, 90, 24));
        auto* button = MakeSkinButton(Tr("Port Setting", "端口设置"), this, QRect(222, y - 3, 82, 30));
        // The name carries the document's port number, not the row.
        button->setObjectName(QStringLiteral("port%1").arg(port));
        connect(button, &QPushButton::clicked, this, [this, port] { OnPortSetting(port); });
        title->setBuddy(button);
    }
    // The position is the stored outType, so both languages must keep the same order: NMEADBS is 7
    // in each. The lists also need an entry for each type up to kOutputTypes, because the loop
    // below asks the model for an item at each of these positions.
    const QStringList outTypes = EnglishUi()
        ? QStringList{"None", "Braxe Haldon", "QMR－21F", "DESO 25", "INN455", "KNUDSEN-320M", "ODOM", "NMEADBS",
                      "INNER448", "INNER449", "KNUDSEN-320", "NMEADBT"}
        : QStringList{"无输出", "Braxe数码", "无锡QMR-21F", "DESO 25", "INN455", "KNUDSEN320M", "ODOM", "NMEADBS",
                      "INN448", "INN449", "KNUDSEN320", "NMEADBT"};
    MakeSkinLabel(Tr("Output:", "输出:"), this, QRect(320, 87, 60, 24));
    // A QComboBox keeps its items in a QStandardItemModel unless given another model, which is
    // what lets single entries be disabled below.
    m_outType = combo(this, QRect(380, 87, 150, 24), outTypes);
    // Types without a sentence stay readable from old settings but cannot be chosen.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_outType->model()))
        for (int t = 0; t < kOutputTypes; ++t)
            if (!OutputTypeAvailable(t))
                model->item(t)->setEnabled(false);
    MakeSkinLabel(Tr("Mark:", "打标:"), this, QRect(320, 127, 60, 24));
    // The position is the stored markType; updateTimerEdit depends on the timer being entry 2.
    m_markType = combo(this, QRect(380, 127, 110, 24),
                       {Tr("Manual", "手动"), Tr("Automatic", "串口命令"), Tr("Timer", "定时")});
    m_timer = new QLineEdit(this);
    m_timer->setGeometry(496, 127, 50, 24);
    MakeSkinLabel(Tr("s", "秒"), this, QRect(550, 127, 30, 24));
    MakeSkinLabel(Tr("Ruler:", "标尺:"), this, QRect(320, 167, 60, 24));
    // Entry i stands for kRulerIncrements[i], which OnOK looks up, so both lists must follow the
    // order of that table.
    m_ruler = combo(this, QRect(380, 167, 110, 24),
                    EnglishUi() ? QStringList{"None", "1Minute", "2Minute", "5Minute", "10Minute"}
                                : QStringList{"无", "1分钟", "2分钟", "5分钟", "10分钟"});
    MakeSkinLabel(Tr("Format:", "格式:"), this, QRect(320, 207, 60, 24));
    combo(this, QRect(380, 207, 150, 24), {Tr("Braxe standard", "Braxe标准")});
    MakeSkinLabel(Tr("Format:", "格式:"), this, QRect(320, 207 + 40, 60, 24));
    m_heave = combo(this, QRect(380, 247, 150, 24), {"TSS1", "TSS8", "TSKA"});
    connect(m_markType, &QComboBox::currentIndexChanged, this, &CSystemSetDlg::updateTimerEdit);

    auto* font = MakeSkinButton(Tr("Depth Font", "水深字体"), this, QRect(380, 42, 100, 30));
    font->setObjectName(QStringLiteral("depthFont"));
    connect(font, &QPushButton::clicked, this, [this] {
        // An accepted font goes into m_settings straight away. OnOK starts from m_settings and so
        // carries it on; a cancelled font dialog leaves the old one.
        CDepthFontDlg dialog(m_settings.font, this);
        if (dialog.exec() == QDialog::Accepted)
            m_settings.font = dialog.Font();
    });

    // The palette: sixteen swatches side by side.
    auto* signal = MakeSkinLabel(Tr("&Signal color", "信号颜色"), this, QRect(20, 290, 200, 20));
    signal->setFont(SkinLabelFont(700));
    m_modeButton = MakeSkinButton(Tr("Gray / Color", "灰度/彩色"), this, QRect(20, 372, 100, 30));
    signal->setBuddy(m_modeButton);
    m_modeButton->setObjectName(QStringLiteral("colourMode"));
    auto* defaults = MakeSkinButton(Tr("Default Color", "默认颜色"), this, QRect(130, 372, 100, 30));
    connect(defaults, &QPushButton::clicked, this, &CSystemSetDlg::OnDefaultColor);
    if (m_palette) {
        // With sixteen levels the 560 pixels between the margins give 35 to each swatch, two of
        // them left as a gap. The last one starts at 20 + 15 * 35 = 545.
        const int swatchWidth = (width() - 40) / CPulseColorControl::kLevels;
        for (int level = 0; level < CPulseColorControl::kLevels; ++level) {
            // The captions run in steps of 6, from 6% for level 0 to 96% for level 15.
            auto* swatch = new CColorPicBox(QStringLiteral("%1%").arg(6 * (level + 1)), this);
            // The swatch receives addresses inside the palette, so the palette must outlive this
            // dialog.
            swatch->BindColour(&m_palette->GrayModeFlag(), &m_palette->Gray(level), &m_palette->Color(level));
            swatch->setGeometry(20 + level * swatchWidth, 314, swatchWidth - 2, 50);
            m_swatches.push_back(swatch);
        }
        ShowColourModeCaption();
    } else {
        // Without a palette no swatches are made, and the two colour buttons have nothing to act
        // on.
        m_modeButton->setEnabled(false);
        defaults->setEnabled(false);
    }

    const int y = height() - 45;
    connect(MakeSkinButton(Tr("OK", "确定"), this, QRect(190, y, 82, 30)), &QPushButton::clicked, this,
            &CSystemSetDlg::OnOK);
    connect(MakeSkinButton(Tr("Cancel", "取消"), this, QRect(320, y, 82, 30)), &QPushButton::clicked, this,
            &QDialog::reject);
    // Closing by the corner button goes through OnOK, so a refused entry keeps the dialog open;
    // Cancel is the button that leaves without taking the entries.
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &CSystemSetDlg::OnOK);

    showPorts();
    m_outType->setCurrentIndex(std::clamp(m_settings.outType, 0, kOutputTypes - 1));
    m_markType->setCurrentIndex(std::clamp(m_settings.markType, 0, 2));
    m_timer->setText(QString::number(m_settings.markTimer));
    // An interval that is not among the increments gives a negative index and shows as the first
    // entry; OK then stores the increment of that entry.
    const int ruler = RulerIndexOf(m_settings.rulerSeconds);
    m_ruler->setCurrentIndex(ruler >= 0 ? ruler : 0);
    m_heave->setCurrentIndex(m_settings.heaveType);
    // Called directly because setCurrentIndex() gives no signal when the index does not change:
    // with markType 0 the box already stands at 0.
    updateTimerEdit();
}

// A disabled edit keeps its text, and OnOK reads it whatever the mark type is.
void CSystemSetDlg::updateTimerEdit() { m_timer->setEnabled(m_markType->currentIndex() == 2); }

void CSystemSetDlg::showPorts()
{
    for (int port = 0; port < CFathomixDoc::kPorts; ++port) {
        // Read from the document each time, so the labels show what the ports hold and not what a
        // dialog proposed.
        const std::string& name = m_doc.port(port).Settings().PortName;
        m_portTexts[std::size_t(port)]->setText(name.empty() ? closedText() : QString::fromStdString(name));
    }
}

QString CSystemSetDlg::PortText(int port) const { return m_portTexts[std::size_t(port)]->text(); }
int CSystemSetDlg::SwatchCount() const { return int(m_swatches.size()); }

void CSystemSetDlg::OnPortSetting(int port)
{
    // The port changes at once: Cancel on this dialog afterwards does not undo it.
    CMiniDCB settings = m_doc.port(port).Settings();
    // The dialog edits the copy, so a cancelled one leaves the port as it was.
    bool ok = false;
    if (m_portDialog) {
        // A replacement for the dialog has to change the settings in place and return true to have
        // them applied.
        ok = m_portDialog(settings);
    } else {
        // The ports are listed anew at each opening, so one that has appeared since the last time
        // is offered.
        CSerialSetDlg dialog(settings, ListSerialPorts(SerialPortExists), this);
        ok = dialog.exec() == QDialog::Accepted;
    }
    if (ok)
        ApplyPortSettings(m_doc.port(port), settings);
    showPorts();
}

bool CSystemSetDlg::OnOK()
{
    // Starting from m_settings carries over what no control here holds, such as the font. Working
    // on a copy means a refusal changes nothing.
    SystemSettings s = m_settings;
    s.outType = m_outType->currentIndex();
    s.markType = m_markType->currentIndex();
    // A text that is no whole number is a timer of 0, which the validation refuses with its name.
    if (!IntFieldRefusal(m_timer->text(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                         s.markTimer)
             .isEmpty())
        s.markTimer = 0;
    // An index of -1, no entry chosen, is taken as entry 0; turned into an unsigned index it would
    // lie far outside the table.
    s.rulerSeconds = kRulerIncrements[std::size_t(std::max(0, m_ruler->currentIndex()))];
    s.heaveType = m_heave->currentIndex();
    const SettingsRefusal refusal = ValidateSystemSettings(s);
    if (refusal != SettingsRefusal::None) {
        // The message is kept as well as shown, and stays until an OK passes the validation.
        m_refusal = QString::fromStdString(RefusalText(refusal));
        ShowMessage(m_refusal, MB_KIND_WARNING, QStringLiteral("warn"));
        return false;
    }
    m_refusal.clear();
    m_settings = s;
    accept();
    return true;
}

void CSystemSetDlg::OnDefaultColor()
{
    if (!m_palette)
        return;
    // The palette changes here and now, without waiting for OK. The caption and swatches are
    // renewed afterwards because both are drawn from it.
    m_palette->SetDefaults();
    ShowColourModeCaption();
}

// The mode button names the mode other than the one in force (the mode is switched from the view's
// menu); the swatches show the levels of the mode in force.
void CSystemSetDlg::ShowColourModeCaption()
{
    // Needs a palette; both callers check for one first.
    m_modeButton->setText(ColourModeCaption(m_palette->GrayMode()));
    for (CColorPicBox* swatch : m_swatches)
        swatch->update();
}

} // namespace sounder
