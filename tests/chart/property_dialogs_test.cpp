// The entity property dialogs and the draw-method question, driven through their controls: what OK
// stores, when it refuses, the row commands of the polyline list and the modified flag; and what
// the dialogs show for a record (with a screenshot of each).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "chart/drawing_tools.h"
#include "chart/entity_forms.h"
#include "chart/ui/draw_dialogs.h"
#include "chart/ui/property_dialogs.h"
#include "screenshot.h"

using namespace chart;
using namespace chart::ui;

namespace {

// Messages the dialog would show, collected instead.
QStringList& Watch(AttributeDialog& dlg, QStringList& said)
{
    // The lambda keeps a reference to the caller's list, so that list must be alive whenever the
    // dialog may still speak. The second argument is dropped. Several dialogs can share one list,
    // as the tests below do.
    dlg.m_message = [&said](const QString& t, const QString&) { said << t; };
    return said;
}

// OnInitDialog is called by hand before the dialog is shown, and it fills the controls from the
// record. A test therefore sets the mode and the record first, then calls this, then types into
// the fields.
void Open(AttributeDialog& dlg, const char* shot)
{
    dlg.OnInitDialog();
    dlg.show();
    testsupport::saveScreenshot(dlg, shot);
}

// Only for cells that hold an item: item() gives null for a cell never filled, and this would
// dereference it.
QString Cell(QTableWidget* t, int row, int column) { return t->item(row, column)->text(); }

} // namespace

TEST(PropertyDialogs, LineAzimuthAndLengthTexts)
{
    struct Case {
        double ex, ey;
        const char* azimuth;
    };
    // x runs north and y east, and the start stays at its default. An end at (0, -10) is thus due
    // west, 270 degrees, and (10, 0) is due north, which is written as 360 and not as 0.
    for (const Case& c : {Case{0, -10, "270°00'0\""}, Case{10, 0, "360°00'0\""}, Case{-10, 0, "180°00'0\""}}) {
        SurveyLine l;
        l.end.x = c.ex, l.end.y = c.ey;
        EXPECT_EQ(LineAzimuthText(l), c.azimuth) << c.ex << ", " << c.ey;
        EXPECT_EQ(LineLengthText(l), "10.000");
    }
}

TEST(PropertyDialogs, LineOkRefusesEmptyCoordinatesAndRoundsAnEdit)
{
    CAttributeLineDlg dlg;
    QStringList said;
    Watch(dlg, said);
    dlg.SetMode(kNewEntity);
    Open(dlg, "dialog_line_new");
    EXPECT_FALSE(dlg.m_azimuth->isVisible()) << "a new line has no azimuth yet";
    // One coordinate is typed and the others stay blank. Comparing the whole list afterwards also
    // proves that the refusal speaks exactly once.
    dlg.m_startX->setText("1");
    dlg.accept();
    EXPECT_EQ(said, QStringList{"请输入坐标"});
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";

    CAttributeLineDlg edit;
    Watch(edit, said);
    // 1.23456 has more decimals than the field shows. OK reads the text back as 1.235, which
    // differs from the record by 0.00044, so the flag is set although nobody typed anything.
    edit.m_line = LineFromClicks({"", 1.23456, 2, 0}, {"", 3, 4, 0});
    edit.m_line.name = "L1";
    Open(edit, "dialog_line_edit");
    EXPECT_EQ(edit.m_startX->text(), "1.235");
    edit.accept();
    EXPECT_EQ(edit.m_bModified, 1) << "the shown three decimals are what OK stores";
    EXPECT_DOUBLE_EQ(edit.m_line.start.x, 1.235);

    // The pen's width list takes a width typed of one's own only as one whole number of pixels.
    QComboBox* width = nullptr;
    // The box is recognised by its shape, editable with eight entries ending in "8", because the
    // search returns every combo box of the dialog. If that list changes, the pointer stays null
    // and the assertion below stops the test before it is used.
    for (QComboBox* c : edit.findChildren<QComboBox*>())
        if (c->isEditable() && c->count() == 8 && c->itemText(7) == "8")
            width = c;
    ASSERT_TRUE(width);
    // A decimal comma, a value past the double range, a negative and a hexadecimal spelling. Each
    // refusal must leave a message: takeLast needs a non-empty list, and removing the message lets
    // the next round see its own.
    for (const char* text : {"1,5", "1e309", "-1", "0x10"}) {
        width->setCurrentText(text);
        edit.accept();
        EXPECT_TRUE(said.takeLast().startsWith("线宽：")) << text;
    }
    width->setCurrentText("3");
    edit.accept();
    EXPECT_EQ(edit.m_line.penWidth, 3);

    CAttributeLineDlg comma;
    Watch(comma, said);
    // The coordinates are complete, so the name is the only thing wrong with this line.
    comma.m_line = LineFromClicks({"", 1, 2, 0}, {"", 3, 4, 0});
    comma.OnInitDialog();
    comma.m_name->setText("a,b");
    comma.accept();
    EXPECT_EQ(comma.m_line.name, "") << "a comma would split the name's field in line.sg";
}

TEST(PropertyDialogs, PolylineRowCommands)
{
    CAttributePLineDlg dlg;
    QStringList said;
    Watch(dlg, said);
    dlg.m_pline.vertices = {{"", 1, 10, 0}, {"", 2, 20, 0}, {"", 3, 30, 0}};
    dlg.m_pline.name = "P";
    Open(dlg, "dialog_polyline_edit");
    QTableWidget* t = dlg.m_list;
    ASSERT_EQ(t->rowCount(), 3);

    dlg.OnDelete();
    EXPECT_EQ(said.takeLast(), "没有选中行!");
    t->selectRow(2);
    // The rows with x = 2 and x = 3 change places, so column 1 reads 1, 3, 2 from the top while
    // column 0 keeps its numbering.
    dlg.OnUp();
    EXPECT_EQ(Cell(t, 1, 1), "3.000");
    EXPECT_EQ(Cell(t, 2, 1), "2.000");
    EXPECT_EQ(Cell(t, 2, 0), "3") << "numbers stay 1, 2, 3";
    EXPECT_EQ(dlg.m_nSelected, 1) << "the selection follows the moved row";
    t->selectRow(0);
    dlg.OnUp();
    EXPECT_EQ(said.takeLast(), "已经位于第一行!");
    t->selectRow(2);
    dlg.OnDown();
    EXPECT_EQ(said.takeLast(), "已经位于最后一行!");

    // The refused move left row 2 selected, so this removes the vertex with x = 2. The selection
    // falls back to the new last row, index 1.
    dlg.OnDelete(); // the last of three
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(dlg.m_nSelected, 1);
    EXPECT_EQ(Cell(t, 1, 0), "2");

    dlg.OnAdd();
    EXPECT_EQ(Cell(t, 2, 0), "3");
    dlg.accept();
    EXPECT_EQ(dlg.m_pline.vertices.size(), 2u) << "a blank row is no vertex";
    EXPECT_EQ(dlg.m_bModified, 1);

    CAttributePLineDlg few;
    Watch(few, said);
    few.SetMode(kNewEntity);
    few.OnInitDialog();
    few.OnAdd();
    few.accept();
    EXPECT_EQ(said.takeLast(), "少于两个点不能画折线");
    // There are two rows now, both blank; neither may reach the record as a vertex.
    few.OnAdd();
    few.accept();
    EXPECT_TRUE(few.m_pline.vertices.empty());
    EXPECT_EQ(few.m_bModified, 0) << "a new entity has no modified flag";
}

TEST(PropertyDialogs, ArcRefusesANonPositiveRadiusAndReadsDms)
{
    struct Case {
        const char* radius;
        bool accepted;
        const char* message;
    };
    for (const Case& c : {Case{"0", false, "半径必须大于0"}, Case{"-5", false, "半径必须大于0"},
                          Case{"abc", false, "半 径：请输入一个数字。"}, Case{"12.5", true, ""}}) {
        // A fresh dialog and message list for each case, so the result and the first message
        // belong to this radius alone. For the accepted radius the list is empty, and value(0)
        // then gives an empty string that equals the expected "".
        CAttributeArcDlg dlg;
        QStringList said;
        Watch(dlg, said);
        dlg.SetMode(kNewEntity);
        dlg.OnInitDialog();
        dlg.m_centreX->setText("100");
        dlg.m_centreY->setText("200");
        dlg.m_radius->setText(c.radius);
        // Angles are typed as degrees, a point, then two digits each of minutes and seconds:
        // 90.3000 is 90°30'00", which is 90 + 30/60 = 90.5 degrees.
        dlg.m_startAngle->setText("90.3000");
        dlg.m_endAngle->setText("180");
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.radius;
        EXPECT_EQ(said.value(0), c.message) << c.radius;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(dlg.m_arc.radius, 12.5);
            EXPECT_NEAR(dlg.m_arc.startAzimuth, 90.5, 1e-12);
            EXPECT_NEAR(dlg.m_arc.endAzimuth, 180.0, 1e-12);
        }
    }
    EXPECT_EQ(DegreesToDmsText(90.5), "90.30000000");
}

TEST(PropertyDialogs, ArcEditChangesOnlyNameAndPen)
{
    SurveyArc arc;
    arc.name = "A";
    arc.radius = 10, arc.startAzimuth = 30, arc.endAzimuth = 120, arc.penWidth = 1;
    CDrawSurveyArc::CompleteArc(arc);
    // Both rounds start from the same arc. The first presses OK untouched and must leave the flag
    // at 0, so showing the angles as text and reading them back may not count as an edit.
    for (bool rename : {false, true}) {
        CAttributeArcDlg dlg;
        dlg.m_arc = arc;
        Open(dlg, "dialog_arc_edit");
        EXPECT_FALSE(dlg.m_radius->isEnabled()) << "an existing arc keeps its geometry";
        EXPECT_EQ(dlg.m_startAngle->text(), "30.00000000");
        if (rename)
            dlg.m_name->setText("B");
        dlg.accept();
        EXPECT_EQ(dlg.m_bModified, rename ? 1 : 0);
    }
}

TEST(PropertyDialogs, TextShowsItsSizeAndNeedsAPosition)
{
    CAttributeTextDlg dlg;
    QStringList said;
    Watch(dlg, said);
    dlg.m_text.text = "水深,注记";
    dlg.m_text.size = 12;
    dlg.m_text.rotation = 45;
    dlg.m_text.colour = 0xFF;
    dlg.m_text.anchor = {"", 5, 6, 0};
    Open(dlg, "dialog_text_edit");
    EXPECT_EQ(dlg.m_size->currentText(), "12");
    EXPECT_EQ(dlg.m_angle->currentText(), "45");
    // A size, an angle or a pen width is one whole number of its range, or refused by its name with
    // nothing taken.
    const std::pair<QComboBox*, const char*> refused[] = {
        {dlg.m_size, "10.5"}, {dlg.m_size, "1e309"}, {dlg.m_size, "１２"}, {dlg.m_size, "0"},
        {dlg.m_angle, "12,5"}, {dlg.m_angle, "400"}, {dlg.m_angle, "abc"},
    };
    for (const auto& [box, text] : refused) {
        const QString was = box->currentText();
        // The list holds full-width digits too, hence the UTF-8 conversion; they look like 12 but
        // are refused. The old text is put back after each case, so the next refusal comes from
        // its own value.
        box->setCurrentText(QString::fromUtf8(text));
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted) << text;
        ASSERT_FALSE(said.isEmpty()) << text;
        EXPECT_TRUE(said.takeLast().startsWith(box == dlg.m_size ? "大小：" : "角度：")) << text;
        box->setCurrentText(was);
    }
    EXPECT_EQ(dlg.m_text.size, 12.0);
    // Blanks around the number are accepted, and the size is stored as 10.
    dlg.m_size->setCurrentText(" 10 ");
    dlg.accept();
    EXPECT_EQ(dlg.m_text.size, 10.0);
    EXPECT_EQ(dlg.m_text.text, "水深,注记") << "a text may hold a comma";
    EXPECT_EQ(dlg.m_bModified, 1);

    CAttributeTextDlg empty;
    Watch(empty, said);
    empty.SetMode(kNewEntity);
    Open(empty, "dialog_text_new");
    empty.accept();
    EXPECT_EQ(said.takeLast(), "请输入坐标");
}

TEST(PropertyDialogs, RefPointLabelsFollowTheEntryKind)
{
    CAttributeRefPointDlg plane(kNewEntity);
    Open(plane, "dialog_refpoint_plane");
    EXPECT_EQ(plane.m_xLabel->text(), "坐标x:");

    CAttributeRefPointDlg latLon(kNewLatLon);
    QStringList said;
    Watch(latLon, said);
    Open(latLon, "dialog_refpoint_latlon");
    EXPECT_EQ(latLon.m_xLabel->text(), "纬度B:");
    EXPECT_EQ(latLon.m_yLabel->text(), "经度L:");
    latLon.m_x->setText("30.3");
    latLon.m_y->setText("120.15");
    // The height is still blank, and it is required just as latitude and longitude are.
    latLon.accept();
    EXPECT_EQ(said.takeLast(), "请输入坐标");
    latLon.m_h->setText("4");
    latLon.m_name->setText("K9");
    latLon.accept();
    // Unlike the arc's angles, the typed 30.3 is stored as it stands, with no conversion from
    // minutes.
    EXPECT_DOUBLE_EQ(latLon.m_point.B, 30.3);
    EXPECT_DOUBLE_EQ(latLon.m_point.L, 120.15);
    EXPECT_EQ(latLon.m_point.point.x, 0.0) << "the plane position is the caller's to compute";

    CAttributeRefPointDlg edit(kEditEntity);
    edit.m_point = RefPointAt(1, 2);
    edit.m_point.point.name = "K1";
    edit.OnInitDialog();
    edit.m_h->setText("0.0000001");
    edit.accept();
    EXPECT_EQ(edit.m_bModified, 0) << "a change within a micrometre is none";
}

TEST(PropertyDialogs, SurveyPointTexts)
{
    SurveyPoint p;
    p.name = "T1";
    p.kind = kTrackPoint;
    // Hour, minute and second are padded to two digits, and the seconds carry two decimals: 8, 5
    // and 3.5 give 08:05:03.50.
    p.time = {8, 5, 3.5, 0};
    p.year = 2024, p.month = 3, p.day = 8;
    EXPECT_EQ(SurveyPointKindText(p), "轨迹点");
    EXPECT_EQ(SurveyPointTimeText(p), "08:05:03.50");
    p.kind = kSurveyPoint;
    EXPECT_EQ(SurveyPointKindText(p), "测量点");
    CAttributeSurveyPointDlg dlg(p);
    dlg.show();
    testsupport::saveScreenshot(dlg, "dialog_survey_point");
}

TEST(DrawMethodDialogs, MousePreselectedAndThirdChoice)
{
    CRozaDivPlanSelDlg two;
    two.show();
    testsupport::saveScreenshot(two, "dialog_draw_method");
    // No button is clicked first, so the result is the preselected choice.
    two.accept();
    EXPECT_EQ(two.m_nChoice, kDrawByMouse);

    CRozaDivPlanSelDlg1 three;
    three.show();
    testsupport::saveScreenshot(three, "dialog_draw_method_refpoint");
    // The count is asserted because the third button is indexed right after.
    ASSERT_EQ(three.Buttons().size(), 3);
    EXPECT_EQ(three.Buttons()[2]->text(), "经纬度作图");
    three.Buttons()[2]->click();
    three.accept();
    EXPECT_EQ(three.m_nChoice, kDrawByLatLon);
}
