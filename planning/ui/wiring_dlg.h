#pragma once
// The four survey-line layout dialogs on a point list: "航道布线" (channel), "平行布线" (parallel),
// "区域布线" (area) and "垂直布线" (perpendicular). They share everything but their numbers and
// their computation: the point list edited in the list (add, insert, delete, clear, move up and
// down, take points from the plane-point library), leaving the dialog to click the points on the
// chart ("鼠标作图", the layout's digitise mode) or to pick a line there ("屏幕选线", its pick
// mode), and OK: check the numbers and the points, ask before a very large layout, add the
// entities to the chart view's first layer.
//
// User-interface thread only; modal, created on the stack by the view's command handler. The
// record it is opened on keeps the numbers and the check box whichever way the dialog closes; its
// points change only through the chart's point input.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planning/offset_polyline.h"
#include "planning/wiring.h"
#include "platform/ui/number_field.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace chart::ui {
class CGraphView;
}

namespace planning::ui {

// The questions the dialog asks; defaults are message boxes, tests answer them.
struct WiringPrompts {
    std::function<void(const QString&)> inform;
    std::function<bool(const QString&)> ask; // true: Yes
};

// The plane-point library in pick mode: the points chosen, in order; empty when cancelled.
using LibraryPointsPicker = std::function<std::vector<XY>(QWidget* parent)>;

// One number of a dialog: its label, the record's field (a real or a whole number) and the
// largest magnitude the field takes.
struct WiringNumber {
    const char* label;
    double WiringPar::*real = nullptr;
    int WiringPar::*whole = nullptr;
    double most = kMaxLayoutLength;
};

// What tells the four dialogs apart besides their computation.
struct WiringForm {
    chart::LayoutKind kind;
    const char* title;
    const char* numbersGroup;
    const char* listLabel;
    const char* drawLineText;
    std::vector<WiringNumber> numbers;
    WiringPar defaults; // the numbers without a record
};

class CWiringDlg : public QDialog {
public:
    void SetPrompts(WiringPrompts prompts) { m_prompts = std::move(prompts); }
    void SetLibraryPicker(LibraryPointsPicker pick) { m_pickLibrary = std::move(pick); }
    // The list as it stands, each cell read like atof (text that is no number counts as 0).
    // The table's rows; none, told and with the cell current, at the first coordinate that is no
    // number.
    std::optional<std::vector<XY>> ReadPoints();
    void SetPoints(const std::vector<XY>& points);
    QTableWidget* List() const { return m_list; }
    // The dialog's numbers in the order of its form.
    void SetNumber(std::size_t index, double value);
    QLineEdit* NumberEdit(std::size_t index) const { return m_numbers.at(index); }
    void SetDrawLine(bool on);

    // The buttons' work, callable as the buttons call it.
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnClear();
    void OnMoveUp();
    void OnMoveDown();
    void OnPickLibrary();
    void OnDigitise();
    void OnPickLine();
    void OnOK();
    void SetEditor(const XY& p);

protected:
    CWiringDlg(WiringForm form, WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent);
    void done(int result) override;

    // About how many entities the layout would add, without computing it.
    virtual std::size_t CountLayout(const WiringPar& in) const = 0;
    // The layout's entities; nothing (with the reason in refusal) when it is refused. in.points may
    // lose the points the layout cannot follow.
    virtual std::optional<LayoutEntities> Layout(WiringPar& in, std::size_t existingPolylines,
                                                 std::string& refusal) const = 0;
    const LayoutStyle& Style() const { return m_style; }

private:
    void buildList(QWidget* area);
    void buildSide(QLayout* into, const WiringPar& start);
    // The numbers and the check box as typed; false after refuse(message) at the first field that is
    // no finite number within its range.
    bool readNumbers(WiringPar& into, bool tell);
    FieldRefusal refuseNamed(QLineEdit* box);
    // The point editor's fields; nothing after the message when a coordinate is refused.
    std::optional<XY> editedPoint();
    void appendRow(const XY& p);
    void swapRows(int a, int b);
    int firstSelected(int from, int to) const;
    void leaveFor(int mode);

    WiringForm m_form;
    WiringPar* m_record;
    chart::ui::CGraphView* m_view;
    LayoutStyle m_style;
    WiringPrompts m_prompts;
    LibraryPointsPicker m_pickLibrary;
    int m_nextMode = 0;
    QTableWidget* m_list = nullptr;
    QLineEdit *m_name = nullptr, *m_x = nullptr, *m_y = nullptr, *m_h = nullptr;
    std::vector<QLineEdit*> m_numbers;
    QCheckBox* m_drawLine = nullptr;
};

// "航道布线": numbers channel width, survey width, spacing.
class CWiringChannelDlg : public CWiringDlg {
public:
    CWiringChannelDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent = nullptr);
    void SetNumbers(double fairwayWidth, double surveyWidth, double spacing);

protected:
    std::size_t CountLayout(const WiringPar& in) const override;
    std::optional<LayoutEntities> Layout(WiringPar& in, std::size_t existing, std::string& refusal) const override;
};

// "平行布线": numbers left count, right count, spacing.
class CWiringParallelDlg : public CWiringDlg {
public:
    CWiringParallelDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent = nullptr);

protected:
    std::size_t CountLayout(const WiringPar& in) const override;
    std::optional<LayoutEntities> Layout(WiringPar& in, std::size_t existing, std::string& refusal) const override;
};

// "区域布线": numbers spacing, line direction.
class CWiringAreaDlg : public CWiringDlg {
public:
    CWiringAreaDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent = nullptr);

protected:
    std::size_t CountLayout(const WiringPar& in) const override;
    std::optional<LayoutEntities> Layout(WiringPar& in, std::size_t existing, std::string& refusal) const override;
};

// "垂直布线": numbers left offset, right offset, spacing.
class CWiringVerticalDlg : public CWiringDlg {
public:
    CWiringVerticalDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent = nullptr);

protected:
    std::size_t CountLayout(const WiringPar& in) const override;
    std::optional<LayoutEntities> Layout(WiringPar& in, std::size_t existing, std::string& refusal) const override;
};

} // namespace planning::ui
