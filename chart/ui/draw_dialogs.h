#pragma once
// The draw-method question asked before an entity is drawn: with the mouse on the chart or typed
// as coordinates ("作图方式选择"). CRozaDivPlanSelDlg serves lines, polylines and texts;
// CRozaDivPlanSelDlg1 reference points, which may also be typed as latitude and longitude.
// m_nChoice is the index of the chosen button, the mouse (0) preselected.
//
// User-interface thread only; created on the caller's stack for one modal run.
#include <QDialog>
#include <QList>

class QRadioButton;

namespace chart::ui {

enum DrawMethod : int { kDrawByMouse = 0, kDrawByPlane = 1, kDrawByLatLon = 2 };

class DrawMethodDialog : public QDialog {
public:
    int m_nChoice = kDrawByMouse;
    int exec() override;
    void accept() override;
    QList<QRadioButton*> Buttons() const { return m_buttons; }

protected:
    DrawMethodDialog(QWidget* parent, std::initializer_list<const char*> choices);

private:
    QList<QRadioButton*> m_buttons;
};

class CRozaDivPlanSelDlg : public DrawMethodDialog {
public:
    explicit CRozaDivPlanSelDlg(QWidget* parent = nullptr);
};

class CRozaDivPlanSelDlg1 : public DrawMethodDialog {
public:
    explicit CRozaDivPlanSelDlg1(QWidget* parent = nullptr);
};

} // namespace chart::ui
