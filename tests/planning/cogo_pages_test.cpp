/*
 * Drives the calculator's pages through their own widgets and compares what they show, store and
 * draw with known figures. Fields are found by object name and filled, the compute button turns
 * them into result labels, and the save button leads to a new library line or a refusal message.
 * The fixture supplies a context whose file lies in a temporary folder and whose callbacks replace
 * the message box and the point pick, so no test waits for a user. The last tests use the graph
 * widget alone for zoom, scale text and painted lines.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "planning/ui/cogo_pages.h"
#include "platform/text.h"
#include "platform/ui/tab_sheet.h"
#include "tests/screenshot.h"

using namespace planning;
using namespace planning::ui;

namespace {

// A project library in a folder of its own, and the messages the page showed.
struct CogoFixture {
    // Declared first, so the folder exists before the path is built from it and is removed only
    // after the other members are gone.
    QTemporaryDir dir;
    CogoContext context;
    std::vector<QString> messages;

    // With false the path is still set but no file exists behind it, which is the state the
    // missing-library test needs.
    explicit CogoFixture(bool withLibrary = true)
    {
        context.libraryPath = std::filesystem::path(dir.path().toStdString()) / "project.lib";
        if (withLibrary)
            std::ofstream(context.libraryPath, std::ios::binary) << "0,A,1.000,2.000,3.000,,\r\n";
        // Records the text instead of opening a modal box, which would block the test. The lambda
        // holds this, so the fixture must stay where it is and outlive the pages that use its
        // context.
        context.showMessage = [this](QWidget*, const QString& text, bool) { messages.push_back(text); };
        context.pickPlanePoint = [](QWidget*) { return std::optional<Coordinate>(Coordinate{"K7", 100, 200, 5, ""}); };
    }
    std::string library() const
    {
        // Binary mode on both sides keeps \r\n as two bytes, so the comparisons see the exact line
        // ends. A file that cannot be opened reads as an empty string.
        std::stringstream s;
        s << std::ifstream(context.libraryPath, std::ios::binary).rdbuf();
        return s.str();
    }
};

void type(QWidget& page, int id, const QString& text)
{
    // The number is part of the widget's object name: 1015 looks for "edit1015". The assertion
    // leaves only this helper, so after a missing field the calling test carries on with a failure
    // recorded.
    auto* edit = page.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

QString shown(CCogoPage& page, int line) { return page.Result()->m_statics[line]->text(); }

} // namespace

TEST(CogoPages, ForwardSaveAppendsOneLibraryLine)
{
    CogoFixture f;
    CCogoCoordxy page(f.context);
    page.show();
    // Before the first computation the graph holds only the start point.
    page.Tabs()->SetCurSel(kTabGraph);
    EXPECT_EQ(page.Graph()->m_points.size(), 1u);
    page.Tabs()->SetCurSel(kTabInput);

    // Start (100, 150), distance 50, azimuth 90 degrees: x stays 100 + 50 cos 90 = 100 and y
    // becomes 150 + 50 sin 90 = 200, x being north and y east.
    type(page, 1015, "100");
    type(page, 1016, "150");
    type(page, 1020, "50");
    type(page, 1019, "90.0000");
    QTest::mouseClick(page.Input()->m_btnCompute, Qt::LeftButton);
    EXPECT_EQ(page.Tabs()->GetCurSel(), kTabResult);
    EXPECT_EQ(shown(page, 0), QString::fromUtf8("坐标正算——计算成功"));
    EXPECT_EQ(shown(page, 1), QString::fromUtf8("点名: Result"));
    EXPECT_EQ(shown(page, 2), QString::fromUtf8("坐标x: 100.000"));
    EXPECT_EQ(shown(page, 3), QString::fromUtf8("坐标y: 200.000"));
    ASSERT_TRUE(page.Result()->m_btnSave->isEnabled());
    testsupport::saveScreenshot(page, "cogo_forward_result");

    QTest::mouseClick(page.Result()->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(f.library(), "0,A,1.000,2.000,3.000,,\r\n0,Result,100.000,200.000,0.000,,\r\n");
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], QString::fromUtf8("保存成功!"));

    page.Tabs()->SetCurSel(kTabGraph);
    // The computed point has joined the start point, against one point before the computation.
    EXPECT_EQ(page.Graph()->m_points.size(), 2u);
    testsupport::saveScreenshot(page, "cogo_forward_graph");

    // A name with a comma would split the stored line: refused, nothing written.
    page.Tabs()->SetCurSel(kTabInput);
    type(page, 1126, "R,1");
    QTest::mouseClick(page.Input()->m_btnCompute, Qt::LeftButton);
    QTest::mouseClick(page.Result()->m_btnSave, Qt::LeftButton);
    // The same bytes as after the first save: the refused name added nothing, not even part of a
    // line.
    EXPECT_EQ(f.library(), "0,A,1.000,2.000,3.000,,\r\n0,Result,100.000,200.000,0.000,,\r\n");
    EXPECT_EQ(f.messages.back(), QString::fromUtf8("点名和属性中不能有逗号或换行符,请重新输入！"));
}

TEST(CogoPages, FailedComputationDisablesTheSave)
{
    CogoFixture f;
    CCogoEdge page(f.context);
    page.show();
    // A valid point first, then distances that cannot meet: the stale point must not be stored.
    type(page, 1017, "10");
    type(page, 1101, "6");
    type(page, 1102, "8");
    QTest::mouseClick(page.Input()->m_btnCompute, Qt::LeftButton);
    ASSERT_TRUE(page.Result()->m_btnSave->isEnabled());
    EXPECT_EQ(shown(page, 2), QString::fromUtf8("坐标x: 3.600"));

    // 3 + 4 is less than the base of 10, so the two circles have no common point.
    type(page, 1101, "3");
    type(page, 1102, "4");
    QTest::mouseClick(page.Input()->m_btnCompute, Qt::LeftButton);
    EXPECT_FALSE(page.Result()->m_btnSave->isEnabled());
    EXPECT_EQ(shown(page, 0), QString::fromUtf8("请在输入对话框中正确输入数据"));
    EXPECT_EQ(shown(page, 2), QString());
    // A disabled button swallows clicks, so the handler is called directly to prove that it
    // refuses the stale point by itself.
    page.Result()->OnSave();
    EXPECT_EQ(f.library(), "0,A,1.000,2.000,3.000,,\r\n");
    testsupport::saveScreenshot(page, "cogo_edge_invalid");
}

TEST(CogoPages, MissingLibraryIsReportedAndNotCreated)
{
    CogoFixture f(false);
    CCogoJiaoHui page(f.context);
    page.show();
    // Two diagonals, (0, 0) to (10, 10) and (0, 10) to (10, 0), which cross at (5, 5).
    const std::pair<int, const char*> fields[] = {{1166, "0"}, {1167, "0"}, {1169, "10"}, {1170, "10"},
                                                  {1172, "0"}, {1173, "10"}, {1021, "10"}, {1022, "0"}};
    for (auto [id, text] : fields)
        type(page, id, text);
    QTest::mouseClick(page.Input()->m_btnCompute, Qt::LeftButton);
    EXPECT_EQ(shown(page, 2), QString::fromUtf8("坐标x: 5.000"));
    QTest::mouseClick(page.Result()->m_btnSave, Qt::LeftButton);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], QString::fromUtf8("打开坐标库文件失败!"));
    // An append that opened the file in creating mode would leave a new library here.
    EXPECT_FALSE(std::filesystem::exists(f.context.libraryPath));
    page.Tabs()->SetCurSel(kTabGraph);
    // Four line ends and the intersection.
    EXPECT_EQ(page.Graph()->m_points.size(), 5u);
    testsupport::saveScreenshot(page, "cogo_intersection_graph");
}

TEST(CogoPages, PagesWithoutAPointHideTheSave)
{
    CogoFixture f;
    CCogoAngAndDis inverse(f.context);
    inverse.show();
    EXPECT_FALSE(inverse.Result()->m_btnSave->isVisible());
    // A pick fills name, x, y and h.
    for (QPushButton* b : inverse.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("选取")) {
            b->click(); // the start point's, the first made
            break;
        }
    EXPECT_EQ(inverse.findChild<QLineEdit*>("edit1123")->text(), "K7");
    // Field numbers have a meaning only within their page: 1019 is the height here but took the
    // azimuth on the forward page.
    EXPECT_EQ(inverse.findChild<QLineEdit*>("edit1019")->text(), "5");
    // From the picked (100, 200) to (200, 300) both differences are 100, giving azimuth 45 and
    // distance 100 times the root of 2.
    type(inverse, 1017, "200");
    type(inverse, 1018, "300");
    QTest::mouseClick(inverse.Input()->m_btnCompute, Qt::LeftButton);
    EXPECT_EQ(shown(inverse, 1), QString::fromUtf8("方位: 045:00:00.000000"));
    EXPECT_EQ(shown(inverse, 3), QString::fromUtf8("距离: 141.421"));
    testsupport::saveScreenshot(inverse, "cogo_inverse_result");

    CCogoSideAngDis side(f.context);
    side.show();
    EXPECT_FALSE(side.Result()->m_btnSave->isVisible());
    // E is (10, 0) and P is (5, 3), with S left at the origin. Seen from E, P lies at (-5, 3), and
    // atan2(3, -5) is 149.036 degrees away from the line's onward direction.
    type(side, 1017, "10");
    type(side, 1019, "5");
    type(side, 1020, "3");
    QTest::mouseClick(side.Input()->m_btnCompute, Qt::LeftButton);
    EXPECT_EQ(shown(side, 5), QString::fromUtf8("偏转角: 149.03624347 度"));
    testsupport::saveScreenshot(side, "cogo_side_angle_result");
}

TEST(CogoPages, OffsetPointModesAndScreens)
{
    CogoFixture f;
    CCogoSidePoint page(f.context);
    page.show();
    auto* fromStart = page.findChild<QLineEdit*>("edit1101");
    auto* fromEnd = page.findChild<QLineEdit*>("edit1102");
    auto* angle = page.findChild<QLineEdit*>("edit1104");
    // The page opens in offset mode measured from S, so the other distance and the angle are
    // locked.
    EXPECT_TRUE(fromStart->isEnabled());
    EXPECT_FALSE(fromEnd->isEnabled());
    EXPECT_FALSE(angle->isEnabled());
    testsupport::saveScreenshot(page, "cogo_side_point_input");

    page.findChild<QRadioButton*>("radio1167")->click(); // angle mode forces the distance from E
    EXPECT_FALSE(fromStart->isEnabled());
    EXPECT_TRUE(fromEnd->isEnabled());
    EXPECT_TRUE(angle->isEnabled());
    EXPECT_FALSE(page.findChild<QRadioButton*>("radio1162")->isEnabled());
    type(page, 1017, "10");
    type(page, 1102, "5");
    type(page, 1104, "30.0000");
    // Right side: from E (10, 0), 5 m at 30 degrees gives x = 10 + 5 cos 30 = 14.330 and y = 5 sin
    // 30 = 2.5. The left side would give y = -2.5.
    page.findChild<QRadioButton*>("radio1165")->click();
    QTest::mouseClick(page.Input()->m_btnCompute, Qt::LeftButton);
    EXPECT_EQ(shown(page, 2), QString::fromUtf8("坐标x: 14.330"));
    EXPECT_EQ(shown(page, 3), QString::fromUtf8("坐标y: 2.500"));
    EXPECT_EQ(page.Result()->m_result.name, "SP");
    page.Tabs()->SetCurSel(kTabGraph);
    testsupport::saveScreenshot(page, "cogo_side_point_graph");

    CCogoSkyDistance sky(f.context);
    sky.show();
    // One degree on the equator. The answer is the straight chord, about 1.4 m shorter than the
    // arc along the surface.
    type(sky, 1182, "1.0000");
    QTest::mouseClick(sky.m_btnCompute, Qt::LeftButton);
    EXPECT_EQ(sky.m_editBaseline->text(), "111318.078");
    testsupport::saveScreenshot(sky, "cogo_space_distance");

    CCogoCoordxy forward(f.context);
    forward.show();
    testsupport::saveScreenshot(forward, "cogo_forward_input");
    CCogoEdge edge(f.context);
    edge.show();
    testsupport::saveScreenshot(edge, "cogo_edge_input");
}

// The window zoom takes the dragged rectangle in the drawing frame's own coordinates.
TEST(CogoPages, WindowZoomOnTheFrame)
{
    CCogoShowGraph graph;
    graph.m_points = {{"S", 0, 0, 0, ""}, {"E", 300, 400, 0, ""}};
    graph.show();
    graph.ZoomAll();
    const double scale = graph.m_view.scale;
    // Arms the window zoom; the next press and release on the frame then define the rectangle.
    graph.m_buttons[2]->click();
    // The drag starts at the bottom left corner and covers 200 x 150 px, half the drawing
    // rectangle each way. The scale therefore halves, and both origins stay 0 because that corner
    // does not move.
    QTest::mousePress(graph.m_frame, Qt::LeftButton, {}, QPoint(10, 310));
    QTest::mouseMove(graph.m_frame, QPoint(110, 160));
    QTest::mouseRelease(graph.m_frame, Qt::LeftButton, {}, QPoint(210, 160));
    EXPECT_DOUBLE_EQ(graph.m_view.scale, scale * 0.5);
    EXPECT_DOUBLE_EQ(graph.m_view.eastOrigin, 0);
    EXPECT_DOUBLE_EQ(graph.m_view.northOrigin, 0);
    // Disarmed after one rectangle.
    QTest::mousePress(graph.m_frame, Qt::LeftButton, {}, QPoint(10, 310));
    QTest::mouseRelease(graph.m_frame, Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_DOUBLE_EQ(graph.m_view.scale, scale * 0.5);
}

// The scale text gives the length of the bar shown above it.
TEST(CogoPages, ScaleTextMeasuresTheBarBesideIt)
{
    CCogoShowGraph graph;
    graph.m_points = {{"S", 0, 0, 0, ""}, {"E", 300, 400, 0, ""}};
    graph.show();
    graph.ZoomAll();
    const QPixmap bar = graph.m_scaleBar->pixmap();
    ASSERT_FALSE(bar.isNull());
    // The expected text is built from the pixmap's real width, so replacing the bar image needs no
    // change here, while a length fixed in the page would fail.
    EXPECT_EQ(graph.m_scaleText->text().toStdString(), graph.m_view.ScaleText(bar.width()));
    testsupport::saveScreenshot(graph, "cogo_graph_scale_bar");
}

// The graph joins points 0-1 and, from four points on, 2-3; no other pair.
TEST(CogoPages, GraphJoinsTheFirstTwoPairsOnly)
{
    CCogoShowGraph graph;
    graph.show();
    // Looks for a dark pixel at the middle of a pair, away from what is drawn at the points
    // themselves. The 3 x 3 patch absorbs the rounding of the ends and of the halved sums. It
    // reads the current view, so the image must be grabbed after the same ZoomAll.
    const auto darkNear = [&](const QImage& image, const Coordinate& a, const Coordinate& b) {
        const ScreenPoint p = graph.m_view.WorldToScreen(a.x, a.y), q = graph.m_view.WorldToScreen(b.x, b.y);
        const int x = (p.x + q.x) / 2, y = (p.y + q.y) / 2;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(image.pixel(x + dx, y + dy)) < 128)
                    return true;
        return false;
    };
    // Placed so that the middle of an unjoined pair lies clear of the joined lines: e-p has its
    // middle at (70, 75), while p-q passes x = 70 at about y = 54.
    const Coordinate s{"S", 0, 0, 0, ""}, e{"E", 40, 100, 0, ""}, p{"P", 100, 50, 0, ""};
    const Coordinate q{"Q", 20, 60, 0, ""}, r{"R", 80, 10, 0, ""};
    graph.m_points = {s, e, p};
    graph.ZoomAll();
    QImage image = graph.m_frame->grab().toImage();
    EXPECT_TRUE(darkNear(image, s, e));
    EXPECT_FALSE(darkNear(image, e, p));
    EXPECT_FALSE(darkNear(image, s, p));

    // Five points: p and q are now indices 2 and 3 and get a line, while r at index 4 stays
    // unjoined.
    graph.m_points = {s, e, p, q, r};
    graph.ZoomAll();
    image = graph.m_frame->grab().toImage();
    EXPECT_TRUE(darkNear(image, s, e));
    EXPECT_TRUE(darkNear(image, p, q));
    EXPECT_FALSE(darkNear(image, q, r));
    EXPECT_FALSE(darkNear(image, e, p));
}
