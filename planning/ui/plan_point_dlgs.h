#pragma once
// The chart's point-list layout dialogs: planning area ("区域布线"), polyline-parallel ("复合线平行
// 布线"), perpendicular cross lines ("垂直布线") and channel route ("航道布线"). They share one
// form: a list of points typed, taken from the coordinate library or picked on the chart, and a
// few layout numbers. Each OK computes its layout once (planning/plan_layouts.h), appends it to the
// chart's first layer through the LayoutHost and hides the dialog; the dialogs are modeless, so
// their points and numbers stay between uses.
//
// User-interface thread only. A pick message's vertex array (WPARAM) or line record (LPARAM) is
// copied during the send.
#include <QDialog>
#include <vector>

#include "planning/plan_layouts.h"
#include "planning/ui/plan_layout_dlgs.h"

class QGridLayout;
class QPushButton;
class QTableWidget;

namespace planning::ui {

// The shared form; a layout adds its numbers to Parameters() and answers accept().
class CPlanPointListDlg : public QDialog, public platform::MessageReceiver {
    Q_OBJECT
public:
    CPlanPointListDlg(LayoutHost host, const QString& title, const QString& listCaption, QWidget* parent);
    ~CPlanPointListDlg() override;

    // The rows into m_points (cells that are no number read as 0), and m_points into the rows.
    // The table's rows into m_points; false, told and with the cell current, at the first coordinate
    // that is no number (m_points is then as it was).
    bool ReadPointList();
    void FillPointList();

    void OnAdd();
    void OnInsert();
    void OnMove(int step); // -1 "上移", +1 "下移"; nothing at the list's ends
    void OnDelete();
    void OnLibrary();

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void reject() override;

    std::vector<XY> m_points;
    QTableWidget* m_list;
    QLineEdit *m_editName, *m_editX, *m_editY, *m_editH;
    QPushButton* m_pickButton;

protected:
    QGridLayout* Parameters() { return m_params; }
    // The edits as a point; false (after the message) when a number does not read.
    bool ReadEditPoint(XY& point);
    // Adds a labelled number field to the parameters.
    QLineEdit* AddField(int row, const char* label, const QString& value, const char* unit = nullptr);
    // Appends the layout to the chart and hides the dialog; keeps it open when it was refused.
    void Finish(const std::optional<LayoutEntities>& layout);
    bool ReadNumber(QLineEdit* box, double& value);
    bool ReadCount(QLineEdit* box, int& value);

    LayoutHost m_host;

private:
    void AppendRow(const XY& p);
    int FirstSelectedRow() const; // -1 without a selection
    QGridLayout* m_params;
};

class CPlanlineArea : public CPlanPointListDlg {
    Q_OBJECT
public:
    explicit CPlanlineArea(LayoutHost host, QWidget* parent = nullptr);
    void accept() override;
    PlanAreaInput m_in;
    QLineEdit *m_editAngle, *m_editSpacing;
    QCheckBox* m_checkBoundary;
};

class CPlanplinePara : public CPlanPointListDlg {
    Q_OBJECT
public:
    explicit CPlanplinePara(LayoutHost host, QWidget* parent = nullptr);
    void accept() override;
    PolylineParallelInput m_in;
    QLineEdit *m_editSpacing, *m_editLeft, *m_editRight;
    QCheckBox* m_checkBase;
};

class CPlanVerDesign : public CPlanPointListDlg {
    Q_OBJECT
public:
    explicit CPlanVerDesign(LayoutHost host, QWidget* parent = nullptr);
    void accept() override;
    CrossLineInput m_in;
    QLineEdit *m_editLeft, *m_editRight, *m_editSpacing;
    QCheckBox* m_checkBase;
};

class CPlanSearoute : public CPlanPointListDlg {
    Q_OBJECT
public:
    explicit CPlanSearoute(LayoutHost host, QWidget* parent = nullptr);
    // Lays the route out: on OK only, never on the view being shown or hidden.
    void accept() override;
    ChannelRouteInput m_in;
    QLineEdit *m_editChannel, *m_editSurvey, *m_editSpacing;
    std::vector<XY> m_leftBoundary, m_rightBoundary; // of the last route
};

} // namespace planning::ui
