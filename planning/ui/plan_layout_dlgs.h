#pragma once
// The straight-line parallel layout dialog ("平行布线", modeless, owned by the chart's side) and the
// fan layout dialog ("扇形布线", modal), thin forms over planning/line_layouts.h. Both append their
// lines to the chart's first layer through a LayoutHost, mark the graphics modified and redraw once.
// User-interface thread only; the picked line of WM_PLAN_PICKLINE is copied during the send.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "planning/line_layouts.h"
#include "planning/ui/cogo_views.h"
#include "platform/messages.h"

class QCheckBox;
class QLineEdit;

namespace planning::ui {

// What a layout needs of the chart and the program.
struct LayoutHost {
    std::function<std::shared_ptr<chart::CLayer>()> firstLayer; // null when the chart has no layer
    std::function<void()> graphicsChanged;                       // marks the graphics modified, redraws
    std::function<void()> startLinePick;                         // the chart's line pick for this dialog
    std::function<void()> endPick;                               // the chart back to no tool
    std::function<void(int mode)> startPick;                     // the chart's pick of a point-list dialog
    // The plan-line colour as the settings hold it now (the dialogs are kept between uses).
    std::function<chart::ColorRef()> planColour;
    chart::ColorRef PlanColour() const { return planColour ? planColour() : chart::ColorRef(0x404080); }
    std::function<std::optional<Coordinate>(QWidget*)> pickLibraryPoint;
    std::function<void(QWidget*, const QString& text)> showMessage;
    std::function<bool(QWidget*, const QString& question)> ask; // Yes/No, caption "提示"
};

// Appends a computed layout to the host's first layer once (nothing when the chart has no layer);
// false after the message when the layout was refused as oversized.
bool ApplyLayout(const LayoutHost& host, QWidget* parent, const std::optional<LayoutEntities>& layout);

class CPlanlinePara : public QDialog, public platform::MessageReceiver {
    Q_OBJECT
public:
    CPlanlinePara(LayoutHost host, QWidget* parent = nullptr);
    ~CPlanlinePara() override;

    ParallelLayoutInput m_in;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void accept() override;
    void reject() override;

    QLineEdit *m_editStartX, *m_editStartY, *m_editEndX, *m_editEndY, *m_editSpacing, *m_editLeft, *m_editRight;
    QCheckBox* m_checkBase;

private:
    bool ReadControls();
    void ShowControls();
    void PickLibrary(bool start);
    LayoutHost m_host;
};

class CPlanArcDesign : public QDialog {
    Q_OBJECT
public:
    CPlanArcDesign(LayoutHost host, QWidget* parent = nullptr);
    FanLayoutInput m_in;
    void accept() override;

    QLineEdit *m_editX, *m_editY, *m_editStart, *m_editStep, *m_editCount, *m_editInner, *m_editOuter;
    QCheckBox* m_checkBoundary;

private:
    bool ReadControls();
    LayoutHost m_host;
};

// The fan layout command: the dialog, then the lines (and arcs) into the first layer.
void OnWiringFan(const LayoutHost& host, QWidget* parent);

} // namespace planning::ui
