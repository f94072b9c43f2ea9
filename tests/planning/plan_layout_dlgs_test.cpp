/*
 * Drives the two planning dialogs as a user would: fill the fields, call accept, then look at what
 * reached the layer, the messages and the redraw count. A fixture stands in for the application by
 * supplying the host callbacks and recording what they are called with. Refused input must leave
 * the dialog open, give one message and change nothing in the layer. The parallel dialog adds its
 * lines on accept, while the fan dialog keeps its values in m_in for the caller to apply.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "planning/ui/plan_layout_dlgs.h"
#include "platform/message_ids.h"
#include "tests/screenshot.h"

using namespace planning;
using namespace planning::ui;

namespace {

// The callbacks capture this, so a fixture must not be copied or moved and has to outlive its
// dialogs. The tests declare it first for that reason.
struct HostFixture {
    std::shared_ptr<chart::CLayer> layer = std::make_shared<chart::CLayer>();
    int redraws = 0;
    int pickStarts = 0;
    std::vector<QString> messages;
    LayoutHost host;

    HostFixture()
    {
        host.firstLayer = [this] { return layer; };
        host.graphicsChanged = [this] { ++redraws; };
        host.startLinePick = [this] { ++pickStarts; };
        // Messages are collected instead of shown, so no modal box can hold up the test.
        host.showMessage = [this](QWidget*, const QString& text) { messages.push_back(text); };
    }
    std::size_t lines() const { return layer->m_lines.m_lines.size(); }
};

} // namespace

TEST(PlanLayoutDialogs, PickedLineFillsTheParallelDialogAndOkAddsOnce)
{
    HostFixture f;
    CPlanlinePara dlg(f.host);
    dlg.show();
    // The chart's pick hands a polyline segment over as a line record.
    chart::SurveyLine segment;
    segment.start = {"P2", 100, 200, 0};
    segment.end = {"P3", 400, 200, 0};
    // The message carries the address of a local record, so the record has to live until the send
    // returns; the fields are checked straight after it.
    platform::sendMessage(&dlg, platform::msg::WM_PLAN_PICKLINE, 0, reinterpret_cast<platform::LPARAM>(&segment));
    EXPECT_EQ(dlg.m_editStartX->text(), "100");
    EXPECT_EQ(dlg.m_editEndX->text(), "400");
    EXPECT_EQ(dlg.m_editEndY->text(), "200");

    // The picked base runs along +x at y = 200, so its left side has smaller y and the first left
    // line lies at 200 - 10 = 190. Base, two left and one right make 4 lines, with L001 right
    // after the base.
    dlg.m_editSpacing->setText("10");
    dlg.m_editLeft->setText("2");
    dlg.m_editRight->setText("1");
    dlg.m_checkBase->setChecked(true);
    testsupport::saveScreenshot(dlg, "plan_parallel_dialog");
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(f.lines(), 4u);
    EXPECT_EQ((*f.layer->m_lines.m_lines.Get())[1].name, "L001");
    EXPECT_DOUBLE_EQ((*f.layer->m_lines.m_lines.Get())[1].start.y, 190);
    EXPECT_EQ(f.redraws, 1); // once for the whole layout
}

TEST(PlanLayoutDialogs, OversizedLayoutsAreRefused)
{
    HostFixture f;
    CPlanlinePara dlg(f.host);
    dlg.show();
    dlg.m_editEndX->setText("10000");
    dlg.m_editSpacing->setText("0.001");
    // A million lines is over the limit although every field is a valid number, so the refusal
    // comes from the layout and not from reading the fields.
    dlg.m_editLeft->setText("1000000");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], QString::fromUtf8(kTooManyLinesText.data()));
    EXPECT_EQ(f.lines(), 0u);
    EXPECT_EQ(f.redraws, 0);

    CPlanArcDesign fan(f.host);
    fan.show();
    fan.m_editCount->setText("1000000");
    fan.accept();
    EXPECT_TRUE(fan.isVisible());
    EXPECT_EQ(f.messages.size(), 2u);
    // The same dialog must accept a corrected count after a refusal.
    fan.m_editCount->setText("12");
    fan.m_checkBoundary->setChecked(true);
    testsupport::saveScreenshot(fan, "plan_fan_dialog");
    fan.accept();
    EXPECT_FALSE(fan.isVisible());
    // Accepting the fan only fills m_in. The lines go in here, which is why the layer ends with 12
    // lines and not 24, and with a single redraw for lines and arcs together.
    EXPECT_TRUE(ApplyLayout(f.host, nullptr, FanLayout(fan.m_in)));
    EXPECT_EQ(f.lines(), 12u);
    EXPECT_EQ(f.layer->m_arcs.m_arcs.size(), 2u);
    EXPECT_EQ(f.redraws, 1);
}

TEST(PlanLayoutDialogs, NumberTextsAreRefusedWithTheMessage)
{
    HostFixture f;
    CPlanlinePara dlg(f.host);
    dlg.show();
    // A count has to be a whole number, so 2.5 is refused even though it reads as a number. The
    // message starts with the label of the field at fault.
    dlg.m_editLeft->setText("2.5");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], QString::fromUtf8("左边条数：请输入一个数字。"));
    EXPECT_EQ(f.lines(), 0u);
}

TEST(PlanLayoutDialogs, NumbersNoChartCanDrawAreRefusedAtTheirField)
{
    HostFixture f;
    CPlanlinePara parallel(f.host);
    CPlanArcDesign fan(f.host);
    parallel.show();
    fan.show();
    const struct {
        QDialog* dlg;
        QLineEdit* edit;
    } fields[] = {{&parallel, parallel.m_editStartX}, {&parallel, parallel.m_editEndY}, {&parallel, parallel.m_editSpacing},
                  {&fan, fan.m_editX},                {&fan, fan.m_editStart},        {&fan, fan.m_editStep},
                  {&fan, fan.m_editInner},            {&fan, fan.m_editOuter}};
    // Makes the parallel input valid and gives it a line to draw, so a bad value that got through
    // would show up as lines in the layer.
    parallel.m_editLeft->setText("1");
    parallel.m_editEndX->setText("100");
    // 1e400 is too large for a double, but 1e300 is finite, so testing for a finite value alone
    // would not refuse it.
    for (const char* text : {"inf", "-inf", "nan", "1e400", "1e300"}) {
        for (const auto& field : fields) {
            const QString before = field.edit->text();
            field.edit->setText(QString::fromLatin1(text));
            f.messages.clear();
            field.dlg->accept();
            EXPECT_EQ(f.messages.size(), 1u) << text;
            EXPECT_TRUE(field.dlg->isVisible()) << text;
            // Restoring the text keeps one bad field at a time, so each message can be traced to
            // the field under test.
            field.edit->setText(before);
        }
    }
    EXPECT_EQ(f.lines(), 0u);
}

// Boundary arcs need radii above zero: the fan refuses them with the dialog open; without the
// boundary the same radii only place the lines.
TEST(PlanLayoutDialogs, FanBoundaryArcsNeedRadiiAboveZero)
{
    HostFixture f;
    CPlanArcDesign fan(f.host);
    fan.show();
    // Each radius is tried twice, first with the boundary, which is refused, and then without it,
    // which closes the dialog.
    for (const char* inner : {"0", "-5"}) {
        fan.m_editInner->setText(QString::fromLatin1(inner));
        fan.m_checkBoundary->setChecked(true);
        f.messages.clear();
        fan.accept();
        EXPECT_TRUE(fan.isVisible()) << inner;
        ASSERT_EQ(f.messages.size(), 1u) << inner;
        EXPECT_EQ(f.messages[0].toStdString(), kFanArcRadiusText);
        fan.m_checkBoundary->setChecked(false);
        fan.accept();
        EXPECT_FALSE(fan.isVisible()) << inner;
        // Shown again so that the next radius starts from an open dialog.
        fan.show();
    }
}
