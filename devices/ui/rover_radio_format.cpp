#include "devices/ui/rover_radio_format.h"

#include "platform/ui/dialog_buttons.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

QStringList formatNames(int model)
{
    if (model == CRoverRadioFormat::kSicModel)
        return {QStringLiteral("CMR"), QStringLiteral("RTCM23"), QStringLiteral("RTCM30"), QStringLiteral("SCMRX")};
    return {QStringLiteral("RTCA"), QStringLiteral("RTCM"), QStringLiteral("CMR"), QStringLiteral("RTCM3")};
}

// A group with one drop list of the model's format names, showing `format` (no row when the stored
// index is outside the list).
QComboBox* addFormatGroup(QVBoxLayout* layout, const QString& title, int model, int format, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* groupLayout = new QVBoxLayout(group);
    auto* list = new QComboBox(group);
    list->addItems(formatNames(model));
    list->setCurrentIndex(format >= 0 && format < list->count() ? format : -1);
    groupLayout->addWidget(list);
    layout->addWidget(group);
    return list;
}

} // namespace

CRoverRadioFormat::CRoverRadioFormat(int gps1Format, int gps2Format, bool gps2Used, int gps1Model, int gps2Model,
                                     QWidget* parent)
    : QDialog(parent), m_nGps1DiffFormat(gps1Format), m_nGps2DiffFormat(gps2Format)
{
    setWindowTitle(QStringLiteral("移动站差分格式设置"));
    auto* layout = new QVBoxLayout(this);
    m_list1 = addFormatGroup(layout, QStringLiteral("GPS1差分格式"), gps1Model, gps1Format, this);
    m_list2 = addFormatGroup(layout, QStringLiteral("GPS2差分格式"), gps2Model, gps2Format, this);
    // Without GPS2 its list still shows the stored choice, but cannot be changed.
    m_list2->setEnabled(gps2Used);

    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CRoverRadioFormat::accept()
{
    m_nGps1DiffFormat = m_list1->currentIndex();
    m_nGps2DiffFormat = m_list2->currentIndex();
    QDialog::accept();
}
