#pragma once
// The multi-channel configuration ("多通道配置"): each channel's lateral and longitudinal offset and
// colour, and the main-point offset, over a schematic of the transducer boom. Edits the layout it
// is given; OK stores into it, Cancel leaves it.
#include "project/multichn_config.h"

#include <QDialog>

class CColorPicker;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace acquisition::ui {

class CMultiChnConFigDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMultiChnConFigDlg(project::MultiChnConfig& config, QWidget* parent = nullptr);

    void OnCountChanged(int position);
    void OnDefaultColours();
    int ShownCount() const { return m_nCount; }
    QComboBox* countList() const { return m_cbCount; }
    QLineEdit* lateralEdit(int slot) const { return m_slots[slot].lateral; }
    QLineEdit* longitudinalEdit(int slot) const { return m_slots[slot].longitudinal; }

    // "确定": stores the shown slots.
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Slot {
        QLineEdit* lateral = nullptr;
        QLineEdit* longitudinal = nullptr;
        QCheckBox* used = nullptr;
        CColorPicker* colour = nullptr;
    };
    void showSlots();

    project::MultiChnConfig& m_config;
    int m_nCount = 8;
    QLineEdit* m_editMainPoint;
    QComboBox* m_cbCount;
    QCheckBox* m_checkDetector;
    Slot m_slots[8];
};

} // namespace acquisition::ui
