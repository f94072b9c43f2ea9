/*
 * Edits a multi-channel layout in up to eight columns of widgets, one per slot, below a painted
 * schematic. The constructor builds all columns and fills them from the layout; m_nCount then
 * decides how many are shown, recoloured, drawn, checked and stored. Changes stay in the widgets
 * until accept() has read every shown offset, and only then reach m_config. That member is a
 * reference, so the caller's layout must outlive the dialog.
 */
#include "acquisition/ui/multichn_config_dlg.h"

#include "acquisition/multichn_layout.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"
#include "project/survey_file_save.h"
#include "shell/ui/color_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace acquisition::ui {

namespace {
// Height in pixels of the strip that the constructor keeps free with layout spacing and
// paintEvent() fills. Both use this value, so that the drawing and the widgets stay apart.
constexpr int kSchematicHeight = 120;
} // namespace

CMultiChnConFigDlg::CMultiChnConFigDlg(project::MultiChnConfig& config, QWidget* parent)
    : QDialog(parent), m_config(config)
{
    setWindowTitle(QStringLiteral("多通道配置"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("横向偏移:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("纵向偏移:"), this), 1, 0);
    // m_slots has a fixed length of 8 in the class, so kMultiChnSlots must not exceed that.
    for (int i = 0; i < kMultiChnSlots; ++i) {
        Slot& s = m_slots[i];
        s.lateral = new QLineEdit(this);
        s.longitudinal = new QLineEdit(this);
        // The row's label stands once for all channels: each box names its channel itself.
        s.lateral->setAccessibleName(QStringLiteral("通道%1横向偏移").arg(i + 1));
        s.longitudinal->setAccessibleName(QStringLiteral("通道%1纵向偏移").arg(i + 1));
        s.used = new QCheckBox(QString::number(i + 1), this);
        // The box only displays the channel's bUsed; accept() does not store it.
        s.used->setEnabled(false);
        s.colour = new CColorPicker(this);
        s.colour->setText(QString::number(i + 1));
        grid->addWidget(s.lateral, 0, i + 1);
        grid->addWidget(s.longitudinal, 1, i + 1);
        grid->addWidget(s.used, 2, i + 1);
        grid->addWidget(s.colour, 3, i + 1);
    }
    m_editMainPoint = new QLineEdit(this);
    m_cbCount = new QComboBox(this);
    for (int n = 1; n <= kMultiChnCounts; ++n)
        m_cbCount->addItem(QString::number(n));
    // The count is the sounder's: its channel mask sets the layout's channels, the crew does not.
    m_cbCount->setEnabled(false);
    m_checkDetector = new QCheckBox(QStringLiteral("显示探头轨迹"), this);
    auto* byDefault = new QPushButton(QStringLiteral("默认颜色"), this);

    auto* bottom = new QHBoxLayout;
    auto* mainPointLabel = new QLabel(QStringLiteral("主点偏移:"), this);
    mainPointLabel->setBuddy(m_editMainPoint);
    bottom->addWidget(mainPointLabel);
    bottom->addWidget(m_editMainPoint);
    bottom->addWidget(new QLabel(QStringLiteral("通道数"), this));
    bottom->addWidget(m_cbCount);
    bottom->addWidget(m_checkDetector);
    bottom->addWidget(byDefault);
    bottom->addStretch();
    bottom->addWidget(platform::ui::OkCancelButtons(this));
    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(kSchematicHeight);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    const int entries = static_cast<int>(config.Channels.size());
    // The number of columns and the list position both derive from the number of layout entries.
    // List texts start at "1", so a listed count of 4 is selected at index 3.
    m_nCount = MultiChnShownCount(entries);
    m_cbCount->setCurrentIndex(MultiChnListedCount(entries) - 1);
    m_editMainPoint->setText(QString::number(config.MainPointOffset, 'f', 2));
    m_checkDetector->setChecked(config.DisPlayDectector);
    // Though hidden, the box still carries DisPlayDectector from the layout to accept(), and
    // OnDefaultColours() ticks it.
    m_checkDetector->hide();
    for (int i = 0; i < kMultiChnSlots; ++i) {
        // Slots past the layout's entries keep empty offset fields, and reading config.Channels[i]
        // for them would run off its end.
        if (i >= static_cast<int>(config.Channels.size()))
            continue;
        const project::MultiChnChannel& c = config.Channels[i];
        m_slots[i].lateral->setText(QString::number(c.levelOffset, 'f', 2));
        m_slots[i].longitudinal->setText(QString::number(c.levelYOffset, 'f', 2));
        m_slots[i].used->setChecked(c.bUsed);
        m_slots[i].colour->SetColor(c.DectectorCLolor);
    }
    showSlots();
    connect(m_cbCount, &QComboBox::activated, this, &CMultiChnConFigDlg::OnCountChanged);
    connect(byDefault, &QPushButton::clicked, this, &CMultiChnConFigDlg::OnDefaultColours);
}

// Shows the first m_nCount columns and hides the rest. The repaint is requested because the
// schematic draws one mark per shown slot.
void CMultiChnConFigDlg::showSlots()
{
    for (int i = 0; i < kMultiChnSlots; ++i)
        for (QWidget* w : {static_cast<QWidget*>(m_slots[i].lateral), static_cast<QWidget*>(m_slots[i].longitudinal),
                           static_cast<QWidget*>(m_slots[i].used), static_cast<QWidget*>(m_slots[i].colour)})
            w->setVisible(i < m_nCount);
    update();
}

// Converts the zero-based list position to a count, so position 2 asks for three channels. Hidden
// columns keep their texts and colours, which reappear when the count grows again.
void CMultiChnConFigDlg::OnCountChanged(int position)
{
    m_nCount = MultiChnShownCount(position + 1);
    showSlots();
}

void CMultiChnConFigDlg::OnDefaultColours()
{
    // Slots count from 0 and channels from 1, so slot 0 takes DefaultColor(1). The layout itself
    // changes only on OK.
    for (int i = 0; i < m_nCount; ++i)
        m_slots[i].colour->SetColor(project::MultiChnConfig::DefaultColor(i + 1));
    m_checkDetector->setChecked(true);
}

// Channels beyond the shown slots are neither read nor changed. Every shown offset is read before
// anything is stored: a refused one keeps the dialog open and the layout as it was.
void CMultiChnConFigDlg::accept()
{
    // The limits are looked up by settings key instead of being fixed here, and one range per
    // offset kind serves all channels.
    const platform::NumberRange mainRange = project::ProjectSettingsNumberRange("MainPointOffset");
    const platform::NumberRange lateralRange = project::ProjectSettingsNumberRange("levelOffset_");
    const platform::NumberRange longitudinalRange = project::ProjectSettingsNumberRange("levelYOffset_");
    double mainPoint = 0.0;
    if (!ReadNumberField(this, m_editMainPoint, mainRange.min, mainRange.max, mainPoint))
        return;
    // In each pair, first is the lateral and second the longitudinal offset, the order in which
    // SetChannelOffset() receives them below.
    std::array<std::pair<double, double>, kMultiChnSlots> offsets{};
    for (int i = 0; i < m_nCount; ++i)
        if (!ReadNumberField(this, m_slots[i].lateral, lateralRange.min, lateralRange.max, offsets[i].first) ||
            !ReadNumberField(this, m_slots[i].longitudinal, longitudinalRange.min, longitudinalRange.max,
                             offsets[i].second))
            return;
    m_config.MainPointOffset = mainPoint;
    m_config.DisPlayDectector = m_checkDetector->isChecked();
    for (int i = 0; i < m_nCount; ++i)
        m_config.SetChannelOffset(i + 1, offsets[i].first, offsets[i].second, m_slots[i].colour->GetColor());
    QDialog::accept();
}

void CMultiChnConFigDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const int right = width();
    const int bottom = kSchematicHeight;
    const int cx = right / 2;
    p.fillRect(0, 0, right, bottom, Qt::white);
    // Both circles share the centre (cx, bottom - 10): the outer spans y 100 to 120, the inner 105
    // to 115.
    p.drawEllipse(cx - 10, bottom - 20, 20, 20);
    p.drawEllipse(cx - 5, bottom - 15, 10, 10);
    p.drawText(cx + 15, bottom - 25, QStringLiteral("主点位置"));
    p.drawLine(cx, bottom, cx, 0);
    p.drawLine(0, 80, right, 80);
    for (int i = 0; i < m_nCount; ++i) {
        // Subtracting 10 centres the 20-pixel block on its slot. For a centre of 100 the wide
        // block covers x 90 to 110 and rests on the line at y 80, while the narrow one covers 95
        // to 105 directly above it.
        const int x = MultiChnSlotCentre(i, m_nCount, right) - 10;
        p.fillRect(x, 70, 20, 10, QColor(100, 200, 0));
        p.fillRect(x + 5, 50, 10, 20, QColor(100, 200, 0));
    }
}

} // namespace acquisition::ui
