/*
 * Builds the dialogs of the coordinate calculator. An input dialog reads its fields into members,
 * calls one Cogo function and offers the outcome as report text and points to draw. When a
 * computation ends, the Computed callback sends the page a message; the page copies the outcome
 * into the result view and brings that tab forward. A tab change reads the fields again and
 * refreshes the view being opened, but does not solve again. The space-distance dialog stands
 * apart: it has no tabs and writes its single number back into its own form.
 */
#include "planning/ui/cogo_pages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/message_ids.h"
#include "platform/ui/tab_sheet.h"

namespace planning::ui {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Keeps the name and the plane position; the height becomes zero and the last member stays empty,
// as the graph draws nothing else.
Coordinate named(const Coordinate& p) { return {p.name, p.x, p.y, 0.0, {}}; }

// Two radio buttons named "radio<id>" in a titled group; the first is checked.
QButtonGroup* addChoice(QWidget* owner, QGridLayout* grid, int row, const char* title, const char* first, int firstId,
                        const char* second, int secondId)
{
    // The owner holds the box, and the box holds the layout, the group and the buttons, so nothing
    // here is deleted by hand.
    auto* box = new QGroupBox(u8(title), owner);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const std::pair<const char*, int> buttons[] = {{first, firstId}, {second, secondId}};
    // The group ids are the positions 0 and 1, not the numbers in the object names. Callers cast
    // checkedId() straight to an enum, so the order of the two buttons has to match the enumerator
    // values.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(u8(buttons[i].first), box);
        radio->setObjectName(QStringLiteral("radio%1").arg(buttons[i].second));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    // Spans three columns because the same grid holds label, edit box and unit in its other rows.
    grid->addWidget(box, row, 0, 1, 3);
    return group;
}

// The frame every input dialog shares: a grid of fields above the "计算" button.
QGridLayout* inputGrid(CCogoInput* input)
{
    // Installs the layout on the dialog, so it is called once per dialog. The button already
    // exists, since the CCogoInput constructor makes it before a derived constructor body runs.
    auto* outer = new QVBoxLayout(input);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);
    outer->addWidget(input->m_btnCompute, 0, Qt::AlignRight);
    return grid;
}

// Input dialogs whose result is one computed point.
class CPointInput : public CCogoInput {
public:
    // The title is kept as a view and not copied, so the text passed in must outlive the dialog;
    // the derived classes pass constants.
    CPointInput(const CogoContext& context, QWidget* parent, std::string_view title)
        : CCogoInput(context, parent), m_title(title)
    {
    }
    // Uses the values of the last Solve whether or not it succeeded. The page hands m_bValid to
    // the result view along with this text, and the view shows the text only when that flag is
    // set.
    QString Report() const override { return qs(PointReport(m_title, m_strName, m_dX, m_dY)); }
    // Filled in even after a failed computation; the result view refuses to save while its own
    // m_bValid is false.
    std::optional<Coordinate> ResultPoint() const override { return Coordinate{m_strName, m_dX, m_dY, 0.0, {}}; }
    std::vector<Coordinate> GraphPoints() const override
    {
        // The given points come first and the computed one last. With one given point the graph
        // therefore draws a line from it to the result; with two, the line joins the given points
        // and the result is only marked.
        std::vector<Coordinate> points = Given();
        if (m_bValid)
            points.push_back({m_strName, m_dX, m_dY, 0.0, {}});
        return points;
    }

protected:
    // The order matters: the graph joins the first point to the second and, when there are four or
    // more, the third to the fourth.
    virtual std::vector<Coordinate> Given() const = 0;
    // Copies the coordinates of a failed result too, so m_bValid has to be checked before m_dX and
    // m_dY are used.
    void Take(const PointResult& r)
    {
        m_bValid = r.valid;
        m_dX = r.x;
        m_dY = r.y;
    }
    // The comma expression stores the text and then yields true, so the call fits into the &&
    // chains of ReadControls. An empty name is accepted here.
    bool ReadName() { return m_strName = m_editName->text().toStdString(), true; }

    std::string_view m_title;
    double m_dX = 0.0, m_dY = 0.0;
    std::string m_strName;
    // Null until the derived constructor has added the box; ReadName uses it without a check, so
    // each derived dialog must set it.
    QLineEdit* m_editName = nullptr;
};

// Computes a new point from a start point, a distance and an azimuth.
class CCogoDialogCoordxy : public CPointInput {
public:
    CCogoDialogCoordxy(const CogoContext& context, QWidget* parent) : CPointInput(context, parent, kForwardTitle)
    {
        QGridLayout* grid = inputGrid(this);
        // The ids stand for name, x, y and height, and the 0 leaves the height box out. This group
        // gets edit1123, edit1015 and edit1016.
        m_start = AddPointGroup(grid, 0, 0, u8("起点"), {1123, 1015, 1016, 0});
        auto* fields = new QGridLayout;
        grid->addLayout(fields, 1, 0);
        m_editName = AddText(fields, 0, 1126, u8("点  名:"), QStringLiteral("Result"));
        m_editDistance = AddNumber(fields, 1, 1020, u8("距  离:"), u8("米"));
        // The angle is typed in packed form, as the unit text shows: 45.3015 means 45 degrees, 30
        // minutes, 15 seconds. It goes to CogoForward as typed, with no conversion here.
        m_editAzimuth = AddNumber(fields, 2, 1019, u8("方位角:"), QStringLiteral("dd.mmsssss"));
    }
    bool ReadControls() override
    {
        // Stops at the first refused number, so the user gets one message at a time and the
        // members for later boxes keep their previous values.
        return ReadPoint(m_start, m_pStart) && ReadName() && ReadNumber(m_editDistance, m_dDistance) &&
               ReadNumber(m_editAzimuth, m_dAzimuth);
    }
    void Solve() override { Take(CogoForward({m_pStart.x, m_pStart.y}, m_dDistance, m_dAzimuth)); }
    std::vector<Coordinate> Given() const override { return {named(m_pStart)}; }

private:
    PointFields m_start;
    Coordinate m_pStart;
    QLineEdit *m_editDistance, *m_editAzimuth;
    double m_dDistance = 0.0, m_dAzimuth = 0.0;
};

// Computes the relation between two known points. Its result is not a point, so the outcome
// consists of the report alone.
class CCogoDialogAngAndDis : public CCogoInput {
public:
    CCogoDialogAngAndDis(const CogoContext& context, QWidget* parent) : CCogoInput(context, parent)
    {
        QGridLayout* grid = inputGrid(this);
        // Here the fourth id is set, which adds a height box. The same numbers 1019 and 1020 name
        // the azimuth and distance boxes of the forward dialog, so an object name identifies a box
        // only within its own dialog.
        m_start = AddPointGroup(grid, 0, 0, u8("起点"), {1123, 1015, 1016, 1019});
        m_end = AddPointGroup(grid, 1, 0, u8("终点"), {1124, 1017, 1018, 1020});
    }
    bool ReadControls() override { return ReadPoint(m_start, m_pStart) && ReadPoint(m_end, m_pEnd); }
    void Solve() override
    {
        // Passes the whole coordinates, heights included, where the other dialogs pass plane
        // positions.
        m_r = CogoInverse(m_pStart, m_pEnd);
        m_bValid = m_r.valid;
    }
    QString Report() const override { return qs(InverseReport(m_r)); }
    // Needs no computed value, so the line can be drawn before the first computation or after a
    // failed one.
    std::vector<Coordinate> GraphPoints() const override { return {named(m_pStart), named(m_pEnd)}; }

private:
    PointFields m_start, m_end;
    Coordinate m_pStart, m_pEnd;
    InverseResult m_r;
};

// Relates a third point to the line through the first two, and like the inverse dialog yields a
// report and no new point.
class CCogoDialogSideAngDis : public CCogoInput {
public:
    CCogoDialogSideAngDis(const CogoContext& context, QWidget* parent) : CCogoInput(context, parent)
    {
        QGridLayout* grid = inputGrid(this);
        m_start = AddPointGroup(grid, 0, 0, u8("起点"), {1123, 1015, 1016, 0});
        m_end = AddPointGroup(grid, 1, 0, u8("终点"), {1124, 1017, 1018, 0});
        m_point = AddPointGroup(grid, 2, 0, u8("偏点"), {1125, 1019, 1020, 0});
    }
    bool ReadControls() override
    {
        return ReadPoint(m_start, m_pStart) && ReadPoint(m_end, m_pEnd) && ReadPoint(m_point, m_pPoint);
    }
    void Solve() override
    {
        m_r = CogoSideAngle({m_pStart.x, m_pStart.y}, {m_pEnd.x, m_pEnd.y}, {m_pPoint.x, m_pPoint.y});
        m_bValid = m_r.valid;
    }
    QString Report() const override { return qs(SideAngleReport(m_r)); }
    // With three points the graph joins the first two and only marks the third beside the line.
    std::vector<Coordinate> GraphPoints() const override { return {named(m_pStart), named(m_pEnd), named(m_pPoint)}; }

private:
    PointFields m_start, m_end, m_point;
    Coordinate m_pStart, m_pEnd, m_pPoint;
    SideAngleResult m_r;
};

// Base line S-E: the given points of the offset-point and distance-intersection dialogs.
class CBaseLineInput : public CPointInput {
public:
    using CPointInput::CPointInput;

protected:
    // Takes rows 0 and 1 of the grid, so a derived dialog places its own fields from row 2 on.
    void AddBaseLine(QGridLayout* grid)
    {
        m_start = AddPointGroup(grid, 0, 0, u8("起点"), {1123, 1015, 1016, 0});
        m_end = AddPointGroup(grid, 1, 0, u8("终点"), {1124, 1017, 1018, 0});
    }
    // A refusal at the start point leaves the end point unread.
    bool ReadBaseLine() { return ReadPoint(m_start, m_pStart) && ReadPoint(m_end, m_pEnd); }
    std::vector<Coordinate> Given() const override { return {named(m_pStart), named(m_pEnd)}; }
    PlaneXY S() const { return {m_pStart.x, m_pStart.y}; }
    PlaneXY E() const { return {m_pEnd.x, m_pEnd.y}; }

    PointFields m_start, m_end;
    Coordinate m_pStart, m_pEnd;
};

// Computes a point beside the base line, set out either by an offset or by an angle. The two radio
// choices that affect this decide which number boxes can be edited.
class CCogoDialogSidePoint : public CBaseLineInput {
public:
    CCogoDialogSidePoint(const CogoContext& context, QWidget* parent) : CBaseLineInput(context, parent, kSidePointTitle)
    {
        QGridLayout* grid = inputGrid(this);
        AddBaseLine(grid);
        auto* fields = new QGridLayout;
        grid->addLayout(fields, 2, 0);
        m_mode = addChoice(this, fields, 0, "模式", "偏距", 1166, "偏角", 1167);
        m_side = addChoice(this, fields, 1, "方向", "左偏", 1164, "右偏", 1165);
        m_reference = addChoice(this, fields, 2, "", "起点距", 1162, "终点距", 1163);
        m_editFromStart = AddNumber(fields, 3, 1101, u8("起点距:"));
        m_editFromEnd = AddNumber(fields, 4, 1102, u8("终点距:"));
        m_editOffset = AddNumber(fields, 5, 1103, u8("偏距:"));
        m_editAngle = AddNumber(fields, 6, 1104, u8("偏角:"), QStringLiteral("dd.mmss"));
        m_editName = AddText(fields, 7, 1125, u8("偏点点名:"), QStringLiteral("SP"));
        // idClicked reports user clicks and not setChecked, so the change UpdateEnabling makes to
        // the reference group does not call it again. The side choice needs no connection because
        // it enables nothing.
        connect(m_mode, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
        connect(m_reference, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
        // Sets the initial state, since checking the first buttons while building the groups sent
        // no click.
        UpdateEnabling();
    }
    bool ReadControls() override
    {
        // The choices are taken before the numbers, so they are stored even when a number is
        // refused.
        m_in.mode = SidePointMode(m_mode->checkedId());
        m_in.side = CogoSide(m_side->checkedId());
        m_in.reference = SidePointReference(m_reference->checkedId());
        // Reads all four number boxes, disabled ones included; the mode and reference stored above
        // travel with them in m_in.
        return ReadBaseLine() && ReadName() && ReadNumber(m_editFromStart, m_in.fromStart) &&
               ReadNumber(m_editFromEnd, m_in.fromEnd) && ReadNumber(m_editOffset, m_in.offset) &&
               ReadNumber(m_editAngle, m_in.anglePacked);
    }
    void Solve() override { Take(CogoSidePoint(S(), E(), m_in)); }

private:
    // The angle is always set out from E, so choosing it forces the distance from E.
    void UpdateEnabling()
    {
        // The mode is settled first, because it may change the reference that is read below. With
        // the angle chosen while the start distance is checked, the reference moves to the end,
        // fromEnd becomes true and only the end distance stays editable.
        const bool angle = m_mode->checkedId() == int(SidePointMode::Angle);
        if (angle)
            m_reference->button(int(SidePointReference::FromEnd))->setChecked(true);
        const bool fromEnd = m_reference->checkedId() == int(SidePointReference::FromEnd);
        m_editOffset->setEnabled(!angle);
        m_editAngle->setEnabled(angle);
        // Going back to the offset makes this choice available again but does not check it; the
        // reference stays at the end until the user changes it.
        m_reference->button(int(SidePointReference::FromStart))->setEnabled(!angle);
        m_editFromStart->setEnabled(!fromEnd);
        m_editFromEnd->setEnabled(fromEnd);
    }

    QButtonGroup *m_mode, *m_side, *m_reference;
    QLineEdit *m_editFromStart, *m_editFromEnd, *m_editOffset, *m_editAngle;
    SidePointInput m_in;
};

// Computes the point where two lines meet, each line given by two points.
class CCogoDialogJiaoHui : public CPointInput {
public:
    CCogoDialogJiaoHui(const CogoContext& context, QWidget* parent) : CPointInput(context, parent, kIntersectionTitle)
    {
        QGridLayout* grid = inputGrid(this);
        // Points 0 and 1 belong to the first line, 2 and 3 to the second. Solve and the graph both
        // depend on this order.
        m_fields[0] = AddPointGroup(grid, 0, 0, u8("直线1 起 点:"), {1165, 1166, 1167, 0});
        m_fields[1] = AddPointGroup(grid, 0, 1, u8("直线1 终点:"), {1168, 1169, 1170, 0});
        m_fields[2] = AddPointGroup(grid, 1, 0, u8("直线2 起 点:"), {1171, 1172, 1173, 0});
        m_fields[3] = AddPointGroup(grid, 1, 1, u8("直线2 终 点:"), {1126, 1021, 1022, 0});
        auto* fields = new QGridLayout;
        grid->addLayout(fields, 2, 0);
        m_editName = AddText(fields, 0, 1011, u8("交点点名:"), QStringLiteral("JD"));
    }
    bool ReadControls() override
    {
        // Leaves at the first refused point; the points after it keep their earlier values.
        for (int i = 0; i < 4; ++i)
            if (!ReadPoint(m_fields[i], m_points[i]))
                return false;
        return ReadName();
    }
    void Solve() override
    {
        auto xy = [this](int i) { return PlaneXY{m_points[i].x, m_points[i].y}; };
        Take(CogoLineIntersection(xy(0), xy(1), xy(2), xy(3)));
    }
    std::vector<Coordinate> Given() const override
    {
        // Four given points make the graph draw both lines, and the intersection follows as a
        // fifth point that is only marked.
        return {named(m_points[0]), named(m_points[1]), named(m_points[2]), named(m_points[3])};
    }

private:
    PointFields m_fields[4];
    Coordinate m_points[4];
};

// Computes a point from its distances to both ends of the base line. Two such circles generally
// cross on either side of the line, so the side choice picks one of the two points.
class CCogoDialogEdge : public CBaseLineInput {
public:
    CCogoDialogEdge(const CogoContext& context, QWidget* parent)
        : CBaseLineInput(context, parent, kDistanceIntersectionTitle)
    {
        QGridLayout* grid = inputGrid(this);
        AddBaseLine(grid);
        auto* fields = new QGridLayout;
        grid->addLayout(fields, 2, 0);
        m_editFromStart = AddNumber(fields, 0, 1101, u8("起点距"));
        m_editFromEnd = AddNumber(fields, 1, 1102, u8("终点距"));
        m_side = addChoice(this, fields, 2, "方向", "左偏", 1164, "右偏", 1165);
        m_editName = AddText(fields, 3, 1178, u8("交会点点名:"), QStringLiteral("JD"));
    }
    bool ReadControls() override
    {
        return ReadBaseLine() && ReadName() && ReadNumber(m_editFromStart, m_dFromStart) &&
               ReadNumber(m_editFromEnd, m_dFromEnd);
    }
    // The side is taken from the radio buttons at this moment; ReadControls keeps no copy of it.
    void Solve() override { Take(CogoDistanceIntersection(S(), E(), m_dFromStart, m_dFromEnd, CogoSide(m_side->checkedId()))); }

private:
    QLineEdit *m_editFromStart, *m_editFromEnd;
    QButtonGroup* m_side;
    double m_dFromStart = 0.0, m_dFromEnd = 0.0;
};

} // namespace

// ---- the page

CCogoPage::CCogoPage(const QString& caption, const CogoContext& context, bool withSave, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_tab = new CTabSheet(this);
    layout->addWidget(m_tab);
    // The views get the page's own copy of the context and not the parameter, which may be gone
    // while the page is still open.
    m_result = new CCogoShowResult(m_context, this);
    m_graph = new CCogoShowGraph(this);
    // Pages whose result is not a point have nothing to store, so their button is hidden.
    if (!withSave)
        m_result->ShowSaveButton(false);
}

CCogoPage::~CCogoPage()
{
    // Comes first, so that no further message is delivered to a page that is being taken apart.
    unregisterReceiver();
    // The tab control removes its pages as it goes and would report that to a half-destroyed page.
    disconnect(m_tab, nullptr, this, nullptr);
}

void CCogoPage::SetInput(CCogoInput* input)
{
    m_input = input;
    // The last argument carries the tab to open, which onMessage passes on to OnCogoResult. The
    // callback captures the page, which owns the input dialog and so outlives its use.
    m_input->Computed = [this] { platform::sendMessage(this, platform::msg::WM_COGO_RESULT, 0, kTabResult); };
    // The pages are added in the order of CogoTab; OnTabChanged and the message rely on index 0
    // for input, 1 for result and 2 for graph.
    m_tab->AddPage(u8("输入"), m_input);
    m_tab->AddPage(u8("结果"), m_result);
    m_tab->AddPage(u8("图形"), m_graph);
    m_tab->Show();
    // Connected last because a QTabWidget already emits currentChanged when its first page is
    // added, which would run OnTabChanged while the page is still being built.
    connect(m_tab, &QTabWidget::currentChanged, this, &CCogoPage::OnTabChanged);
}

// Other messages are ignored and also answered with 0; the WPARAM is not used.
platform::LRESULT CCogoPage::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg == platform::msg::WM_COGO_RESULT)
        OnCogoResult(int(lParam));
    return 0;
}

// The flag and the text must both be in place before Refresh, which chooses between the report and
// the invalid-input text.
void CCogoPage::RebuildReport()
{
    m_result->m_bValid = m_input->m_bValid;
    m_result->m_strReport = m_input->Report();
    m_result->Refresh();
}

void CCogoPage::OnCogoResult(int tab)
{
    // An input dialog without a result point leaves the stored point alone. The view is filled
    // before its tab is brought forward.
    if (const std::optional<Coordinate> point = m_input->ResultPoint())
        m_result->m_result = *point;
    RebuildReport();
    m_tab->SetCurSel(tab);
}

void CCogoPage::OnTabChanged(int tab)
{
    // The return value is ignored because the signal arrives after the switch, so a refused number
    // cannot hold the tab back. This call picks up edited names and given points for the report
    // and the graph.
    m_input->ReadControls();
    if (tab == kTabResult) {
        RebuildReport();
    } else if (tab == kTabGraph) {
        // The points must be set first, as ZoomAll fits the view to them and redraws. Opening the
        // tab therefore drops any earlier zoom.
        m_graph->m_points = m_input->GraphPoints();
        m_graph->ZoomAll();
    }
}

CCogoCoordxy::CCogoCoordxy(const CogoContext& context, QWidget* parent) : CCogoPage(u8("坐标正算"), context, true, parent)
{
    // The input dialog gets Context(), the page's copy, because it goes on using the context after
    // this constructor returns.
    SetInput(new CCogoDialogCoordxy(Context(), this));
}
// Opened without the save button, as the inverse yields no point to add to the library.
CCogoAngAndDis::CCogoAngAndDis(const CogoContext& context, QWidget* parent)
    : CCogoPage(u8("坐标反算"), context, false, parent)
{
    SetInput(new CCogoDialogAngAndDis(Context(), this));
}
CCogoSideAngDis::CCogoSideAngDis(const CogoContext& context, QWidget* parent)
    : CCogoPage(u8("偏角偏距计算"), context, false, parent)
{
    SetInput(new CCogoDialogSideAngDis(Context(), this));
}
CCogoSidePoint::CCogoSidePoint(const CogoContext& context, QWidget* parent)
    : CCogoPage(u8("偏点计算"), context, true, parent)
{
    SetInput(new CCogoDialogSidePoint(Context(), this));
}
CCogoJiaoHui::CCogoJiaoHui(const CogoContext& context, QWidget* parent) : CCogoPage(u8("交会计算"), context, true, parent)
{
    SetInput(new CCogoDialogJiaoHui(Context(), this));
}
CCogoEdge::CCogoEdge(const CogoContext& context, QWidget* parent) : CCogoPage(u8("测边交会"), context, true, parent)
{
    SetInput(new CCogoDialogEdge(Context(), this));
}

// ---- space distance

CCogoSkyDistance::CCogoSkyDistance(const CogoContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(u8("空间距离计算"));
    auto* layout = new QVBoxLayout(this);
    const char* const titles[2] = {"起点", "终点"};
    // Ids, labels and the edits array share one order: name, latitude, longitude, height. A change
    // to one needs the same change in the others.
    const int ids[2][4] = {{1123, 1017, 1179, 1180}, {1124, 1018, 1182, 1183}};
    const char* const labels[4] = {"点 名:", "纬度:", "经度:", "高程:"};
    for (int side = 0; side < 2; ++side) {
        auto* box = new QGroupBox(u8(titles[side]), this);
        auto* grid = new QGridLayout(box);
        // Holds the addresses of the member pointers, so the loop below fills m_fields directly.
        QLineEdit** edits[4] = {&m_fields[side].name, &m_fields[side].lat, &m_fields[side].lon, &m_fields[side].h};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(u8(labels[i]), box), i, 0);
            *edits[i] = new QLineEdit(i == 0 ? QString() : QStringLiteral("0"), box);
            (*edits[i])->setObjectName(QStringLiteral("edit%1").arg(ids[side][i]));
            grid->addWidget(*edits[i], i, 1);
        }
        auto* pick = new QPushButton(u8("选取"), box);
        grid->addWidget(pick, 0, 2);
        // The side is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(pick, &QPushButton::clicked, this, [this, side] { OnPick(side == 0); });
        layout->addWidget(box);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u8("基线长(米):"), this));
    // Serves as output: ReadControls skips this box and ShowControls overwrites whatever was typed
    // in it.
    m_editBaseline = new QLineEdit(QStringLiteral("0"), this);
    m_editBaseline->setObjectName(QStringLiteral("edit1011"));
    row->addWidget(m_editBaseline);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_btnCompute = new QPushButton(u8("计算"), this);
    auto* exit = new QPushButton(u8("退出"), this);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCompute);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(m_btnCompute, &QPushButton::clicked, this, &CCogoSkyDistance::OnCompute);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

bool CCogoSkyDistance::ReadControls()
{
    const auto refuse = [this](const QString& text) { m_context.showMessage(this, text, false); };
    GeodeticPick* points[2] = {&m_start, &m_end};
    for (int side = 0; side < 2; ++side) {
        // The name is stored before the numbers are checked. The first refused number ends the
        // reading, so the other side may keep its earlier values.
        const Fields& f = m_fields[side];
        points[side]->name = f.name->text().toStdString();
        if (!ReadNumberBox(f.lat, points[side]->latPacked, refuse) || !ReadNumberBox(f.lon, points[side]->lonPacked, refuse) ||
            !ReadNumberBox(f.h, points[side]->h, refuse))
            return false;
    }
    return true;
}

void CCogoSkyDistance::ShowControls()
{
    const GeodeticPick* points[2] = {&m_start, &m_end};
    for (int side = 0; side < 2; ++side) {
        m_fields[side].name->setText(QString::fromStdString(points[side]->name));
        // Fifteen significant digits keep the packed seconds. The default of six would turn
        // 39.5423123 into 39.5423 and lose the end of the angle on the next reading.
        m_fields[side].lat->setText(QString::number(points[side]->latPacked, 'g', 15));
        m_fields[side].lon->setText(QString::number(points[side]->lonPacked, 'g', 15));
        m_fields[side].h->setText(QString::number(points[side]->h, 'g', 15));
    }
    // Shown to the millimetre: 1234.56789 appears as 1234.568, while m_dBaseline keeps the full
    // value.
    m_editBaseline->setText(QString::number(m_dBaseline, 'f', 3));
}

void CCogoSkyDistance::OnCompute()
{
    if (!ReadControls())
        return;
    // The latitudes and longitudes are handed over in their packed form, just as they were read.
    m_dBaseline = CogoSpaceDistance({m_start.latPacked, m_start.lonPacked, m_start.h},
                                    {m_end.latPacked, m_end.lonPacked, m_end.h});
    ShowControls();
}

void CCogoSkyDistance::OnPick(bool start)
{
    // ShowControls rewrites both sides after a pick, so the typed text is read first; otherwise an
    // end point just typed would be lost when the start point is picked. A refused number does not
    // prevent picking.
    ReadControls();
    if (!m_context.pickGeodeticPoint)
        return;
    // Without a picked point, the members and the boxes stay as they are.
    if (const std::optional<GeodeticPick> picked = m_context.pickGeodeticPoint(this)) {
        (start ? m_start : m_end) = *picked;
        ShowControls();
    }
}

} // namespace planning::ui
