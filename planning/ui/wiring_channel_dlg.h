#pragma once
// "航道布线": the channel layout dialog. The point list of the channel axis is edited in the list
// (add, insert, delete, clear, move up and down), the numbers in the parameter group; OK checks
// them, lays the channel out and adds it to the chart view's first layer. "鼠标作图" leaves the
// dialog for clicking the axis on the chart (view mode 30).
//
// User-interface thread only; modal, created on the stack by the view's command handler. The
// record it is opened on keeps the numbers and the check box whichever way the dialog closes.
#include <QDialog>
#include <functional>

#include "planning/offset_polyline.h"
#include "planning/wiring.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace chart::ui {
class CGraphView;
}

namespace planning::ui {

inline constexpr int kModeDigitiseChannel = 30;

// The questions the dialog asks; defaults are message boxes, tests answer them.
struct WiringPrompts {
    std::function<void(const QString&)> inform;
    std::function<bool(const QString&)> ask; // true: Yes
};

class CWiringChannelDlg : public QDialog {
public:
    CWiringChannelDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent = nullptr);

    void SetPrompts(WiringPrompts prompts) { m_prompts = std::move(prompts); }
    // The list as it stands, each cell read like atof (text that is no number counts as 0).
    std::vector<XY> ReadPoints() const;
    void SetPoints(const std::vector<XY>& points);
    QTableWidget* List() const { return m_list; }

    // The buttons' work, callable as the buttons call it.
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnClear();
    void OnMoveUp();
    void OnMoveDown();
    void OnDigitise();
    void OnOK();
    void SetEditor(const XY& p);
    void SetNumbers(double fairwayWidth, double surveyWidth, double spacing);

protected:
    void done(int result) override;

private:
    bool readNumbers(double& fairway, double& survey, double& spacing) const;
    void appendRow(const XY& p);
    void swapRows(int a, int b);
    int firstSelected(int from, int to) const;

    WiringPar* m_record;
    chart::ui::CGraphView* m_view;
    LayoutStyle m_style;
    WiringPrompts m_prompts;
    int m_nextMode = 0;
    QTableWidget* m_list;
    QLineEdit *m_name, *m_x, *m_y, *m_h;
    QLineEdit *m_fairway, *m_survey, *m_spacing;
    QCheckBox* m_drawLine;
};

} // namespace planning::ui
