/*
 * Builds the note dialog and moves values between its public members and its controls. The first
 * showing fills the controls from the members through OnInitDialog; from then on the controls hold
 * what the user enters, and OnOK copies them back once size and angle have both been read. The
 * colour goes straight into its member when it is chosen, and showColour repeats it on the button.
 */
#include "chart/ui/input_text_dlg.h"
#include "chart/drawing_tools.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

namespace chart::ui {

namespace {

QComboBox* Combo(const QStringList& items, bool editable)
{
    auto* c = new QComboBox;
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

// Colour values are 0x00BBGGRR.
QColor AsQColor(ColorRef c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The inverse of AsQColor: red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
ColorRef AsColorRef(const QColor& c) { return ColorRef(c.red()) | ColorRef(c.green()) << 8 | ColorRef(c.blue()) << 16; }


} // namespace

// An empty list gives 0 as well, so the result is a valid index only when the list has entries.
int FontIndexOf(const QStringList& fonts, const QString& font)
{
    const int i = fonts.indexOf(font);
    return i < 0 ? 0 : i;
}

CGraphViewInputText::CGraphViewInputText(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("输入注释文本"));
    auto* layout = new QVBoxLayout(this);
    auto* input = new QGroupBox(QStringLiteral("文本输入"));
    auto* inputForm = new QFormLayout(input);
    m_editText = new QLineEdit;
    inputForm->addRow(QStringLiteral("注释内容:"), m_editText);
    layout->addWidget(input);
    auto* look = new QGroupBox(QStringLiteral("文本设置"));
    auto* lookForm = new QFormLayout(look);
    m_comboFont = Combo({}, false);
    m_comboStyle = Combo({QStringLiteral("常规"), QStringLiteral("黑体")}, false);
    m_comboSize = Combo({"8", "9", "10", "12", "14", "16", "18", "20", "24", "28", "32"}, true);
    m_comboAngle = Combo({"0", "30", "45", "60", "90", "120", "150", "180"}, true);
    m_colorButton = new QPushButton;
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(AsQColor(m_crColor), this);
        // Cancelling the colour dialog gives an invalid colour, which changes nothing.
        if (chosen.isValid()) {
            m_crColor = AsColorRef(chosen);
            showColour();
        }
    });
    lookForm->addRow(QStringLiteral("字体:"), m_comboFont);
    lookForm->addRow(QStringLiteral("风格:"), m_comboStyle);
    lookForm->addRow(QStringLiteral("大小:"), m_comboSize);
    lookForm->addRow(QStringLiteral("角度:"), m_comboAngle);
    lookForm->addRow(QStringLiteral("颜色:"), m_colorButton);
    layout->addWidget(look);
    layout->addWidget(platform::ui::OkCancelButtons(this, [this] { OnOK(); }));
    m_families = QFontDatabase::families();
    // A stored function and not a direct call, so it can be replaced before OK; readField hands
    // over whatever is set at that moment.
    m_refuse = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

bool CGraphViewInputText::readField(QComboBox* box, const QString& name, int min, int max, int& value)
{
    return ReadIntBox(box, name, min, max, value, m_refuse);
}

void CGraphViewInputText::showColour()
{
    m_colorButton->setText(AsQColor(m_crColor).name());
    m_colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(AsQColor(m_crColor).name()));
}

void CGraphViewInputText::OnInitDialog()
{
    // Cleared first so that a second call does not list each family twice.
    m_comboFont->clear();
    QStringList sorted = m_families;
    sorted.sort();
    m_comboFont->addItems(sorted);
    m_comboAngle->setEditText(QString::number(m_nAngle));
    m_comboSize->setEditText(QString::number(m_nSize));
    m_comboStyle->setCurrentIndex(m_nStyle);
    // Looked up in the sorted copy, whose order the box has; a position in m_families could choose
    // another font.
    m_comboFont->setCurrentIndex(FontIndexOf(sorted, m_strFont));
    m_editText->setText(m_strText);
    showColour();
    m_initialised = true;
}

// A window can be shown more than once; the flag keeps a later showing from overwriting what the
// user has typed.
void CGraphViewInputText::showEvent(QShowEvent* event)
{
    // The caller sets the members between construction and showing.
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CGraphViewInputText::OnOK()
{
    // Locals, so that a valid size followed by a refused angle changes no member.
    int angle = m_nAngle, size = m_nSize;
    if (!readField(m_comboSize, QStringLiteral("大小"), kMinTextSize, kMaxTextSize, size) ||
        !readField(m_comboAngle, QStringLiteral("角度"), -kMaxTextAngle, kMaxTextAngle, angle))
        return;
    m_strText = m_editText->text();
    m_nStyle = m_comboStyle->currentIndex();
    m_nAngle = angle;
    m_nSize = size;
    m_strFont = m_comboFont->count() == 0 ? QStringLiteral("宋体") : m_comboFont->currentText();
    accept();
}

} // namespace chart::ui
