#pragma once
// The line-lock settings dialog "测线锁定设置": automatic or manual line selection and the lock
// distance. It only shows and collects the values; the survey applies them.
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace acquisition::ui {

class CLineLockSetDlg : public QDialog {
public:
    // autoSelect: the current selection mode; lockDistance shown with three decimals.
    CLineLockSetDlg(bool autoSelect, double lockDistance, QWidget* parent = nullptr);

    bool AutomaticChosen() const;
    QString DistanceText() const;
    QRadioButton* AutomaticButton() const { return m_automatic; }
    QRadioButton* ManualButton() const { return m_manual; }
    QLineEdit* DistanceEdit() const { return m_distance; }
    // The distance the automatic lock uses must be one: read whole, or refused by its name.
    void accept() override;

private:
    QRadioButton* m_automatic;
    QRadioButton* m_manual;
    QLineEdit* m_distance;
};

} // namespace acquisition::ui
