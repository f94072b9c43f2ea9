// Point stake-out: its settings file, its dialogs and the frame's stake-out command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "frame_fixture.h"
#include "geodesy/point_conversion.h"
#include "platform/message_ids.h"
#include "platform/text.h"
#include "screenshot.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/point_layout.h"
#include "platform/ui/number_field.h"
#include "shell/ui/point_layout_dlg.h"

namespace {

using namespace shell::cmd;

// Binary mode keeps the CR LF pairs, which the tests compare exactly. A file that cannot be opened
// reads as an empty string, so tests check separately whether it exists.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PtLayoutConfig, DefaultsWrittenInOrderAndMissingKeysKept)
{
    QTemporaryDir temp;
    const std::filesystem::path folder = temp.path().toStdString();
    std::string error;
    ASSERT_TRUE(shell::WritePtLayoutConfig(folder, {}, error)) << error;
    EXPECT_EQ(readFile(folder / "PtLayoutConfig"),
              "[PtLayoutConfig]\r\nnSelLayoutPtMode=0\r\ndMinLayoutPrompt=3.000\r\ndMaxLayoutPrompt=9.000\r\n"
              "bSoundPrompt=1\r\n");
    {
        // The inner block closes the stream, and so flushes the file, before it is read back. The
        // lines end in LF alone and two keys are left out, which the reader has to accept.
        std::ofstream out(folder / "PtLayoutConfig", std::ios::binary);
        out << "[PtLayoutConfig]\nnSelLayoutPtMode=2\ndMaxLayoutPrompt=20.5\n";
    }
    shell::PtLayoutConfig config;
    // 4 and 0 differ from the defaults 3 and 1, so the checks below can tell a value that was kept
    // from one that was reset to its default.
    config.dMinLayoutPrompt = 4;
    config.bSoundPrompt = 0;
    ASSERT_TRUE(shell::ReadPtLayoutConfig(folder, config));
    EXPECT_EQ(config.nSelLayoutPtMode, 2);
    EXPECT_EQ(config.dMaxLayoutPrompt, 20.5);
    EXPECT_EQ(config.dMinLayoutPrompt, 4);
    EXPECT_EQ(config.bSoundPrompt, 0);
    // A missing folder is reported by the result, and the writer does not create the missing
    // levels either.
    EXPECT_FALSE(shell::ReadPtLayoutConfig(folder / "none", config));
    EXPECT_FALSE(shell::WritePtLayoutConfig(folder / "none" / "deeper", {}, error));
}

// Answers every message box that opens while the dialog runs; keeps their texts.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        // A message box runs its own event loop inside the dialog's, and timers still fire there.
        // Every 10 ms the active modal window is looked at, and it is accepted only if it is a
        // message box, so the dialog under test is left alone. Without this the box would block
        // the test for good.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer; // stops with the object
};

// Runs the dialog with the actions done once it shows.
int runDialog(CPointLayoutDlg& dialog, std::function<void()> actions)
{
    // The call is queued now and runs as soon as exec starts its event loop, when the dialog is
    // already open.
    QTimer::singleShot(0, [&dialog, actions] {
        actions();
        // If the actions have not closed the dialog, for example because accept was refused, it is
        // rejected here; otherwise exec would never return. A refused entry therefore shows up as
        // Rejected.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

TEST(PointLayoutDlg, ModesEnableAndSwapTheirInputs)
{
    CPointLayoutDlg dialog;
    // Before a mode is chosen no input can be used. Modes 1 and 2 then share the labels, which
    // change their text, but have edit fields of their own, of which just the matching ones are
    // visible.
    runDialog(dialog, [&] {
        for (int id : {1138, 1133, 1136, 1139, 1144})
            EXPECT_FALSE(dialog.Edit(id)->isEnabled()) << id;
        EXPECT_FALSE(dialog.LibraryButton()->isEnabled());
        dialog.SelectMode(2);
        EXPECT_EQ(dialog.m_nSelMode, 2);
        EXPECT_TRUE(dialog.Edit(1139)->isVisible());
        EXPECT_FALSE(dialog.Edit(1136)->isVisible());
        EXPECT_EQ(dialog.Label(1022)->text(), QStringLiteral("纬度B:"));
        EXPECT_EQ(dialog.Label(1023)->text(), QStringLiteral("经度L:"));
        EXPECT_EQ(dialog.Label(1131)->text(), QStringLiteral("高程H:"));
        EXPECT_EQ(dialog.LibraryButton()->text(), QStringLiteral("从经纬度库中选择"));
        // A library closed without a chosen point changes nothing.
        dialog.Edit(1139)->setText(QStringLiteral("30.1"));
        // The picker stands in for the library window; returning false means that no point was
        // chosen, so the latitude typed before must survive the click.
        dialog.SetLibraryPicker([](bool, CPointLayoutDlg::LibraryPoint&) { return false; });
        dialog.LibraryButton()->click();
        EXPECT_EQ(dialog.Edit(1139)->text(), QStringLiteral("30.1"));
        dialog.SelectMode(1);
        EXPECT_EQ(dialog.Label(1022)->text(), QStringLiteral("坐标x:"));
        EXPECT_TRUE(dialog.Edit(1136)->isVisible());
        testsupport::saveScreenshot(dialog, QStringLiteral("point_layout_dlg"));
    });
}

TEST(PointLayoutDlg, RangesAreCheckedOnEntering)
{
    // The limits themselves are allowed: 100000 and 90 pass, while 100001 and 90.5 do not. The
    // rows set one field each and leave the others as the dialog fills them.
    struct Case {
        int edit;
        const char* text;
        bool accepted;
    } const cases[] = {
        {1011, "100000", true}, {1011, "100001", false}, {1123, "-1", false},
        {1139, "90", true},     {1139, "90.5", false},   {1142, "-180.5", false}, {1136, "abc", false},
    };
    for (const Case& c : cases) {
        CPointLayoutDlg dialog;
        BoxAnswerer boxes;
        // For a refused value accept opens the message box, the answerer closes it, accept returns
        // with the dialog still open, and runDialog then rejects it. An accepted value passes
        // without any box.
        const int result = runDialog(dialog, [&] {
            dialog.Edit(c.edit)->setText(QString::fromUtf8(c.text));
            dialog.accept();
        });
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.edit << " " << c.text;
        EXPECT_EQ(boxes.texts.size(), c.accepted ? 0 : 1) << c.text;
        // Text that is not a number gets a different message, so only the range errors are checked
        // for the word that names the two limits.
        if (!c.accepted && !boxes.texts.isEmpty() && QString::fromUtf8(c.text) != QStringLiteral("abc")) {
            EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("之间"))) << boxes.texts[0].toStdString();
        }
    }
}

TEST(PointLayoutDlg, LeavingSetsTheExitFlagAndEscapeDoesNot)
{
    // Both ways out return Rejected, so the flag is the only thing that tells leaving the
    // stake-out from cancelling. The same dialog runs twice to show that the second run clears the
    // flag set by the first.
    CPointLayoutDlg dialog;
    EXPECT_EQ(runDialog(dialog, [&] { dialog.ExitButton()->click(); }), QDialog::Rejected);
    EXPECT_EQ(dialog.m_bExitLayout, 1);
    EXPECT_EQ(runDialog(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), QDialog::Rejected);
    EXPECT_EQ(dialog.m_bExitLayout, 0);
}

TEST(PtLayoutSelShowDlg, ShowsTenDecimalsForGeographicPointsAndFourForPlanePoints)
{
    chart::RefPoint plane;
    plane.point = {"P7", 100.5, 200.25, 3};
    plane.code = "K";
    CPtLayoutSelShowDlg planeDialog(plane);
    EXPECT_EQ(planeDialog.Text(1044), QStringLiteral("P7"));
    EXPECT_EQ(planeDialog.Text(1086), QStringLiteral("K"));
    EXPECT_EQ(planeDialog.Text(1009), QStringLiteral("100.5000"));
    EXPECT_EQ(planeDialog.LabelText(2), QStringLiteral("坐标x:"));

    // The copy still holds x = 100.5, so the text of field 1009 shows that latLon makes the dialog
    // take B instead of x.
    chart::RefPoint geographic = plane;
    geographic.latLon = 1;
    geographic.B = 31.12345;
    CPtLayoutSelShowDlg geoDialog(geographic);
    EXPECT_EQ(geoDialog.Text(1009), QStringLiteral("31.1234500000"));
    EXPECT_EQ(geoDialog.LabelText(2), QStringLiteral("纬度B:"));
    testsupport::saveScreenshot(geoDialog, QStringLiteral("pt_layout_sel_show_dlg"));
}

// A frame whose stake-out dialog is answered by the test.
class StakeoutFrame : public TestFrame {
public:
    using TestFrame::TestFrame;
    // No modal loop runs here: the answer reads and sets the dialog's members, and what it returns
    // takes the place of the result of exec.
    int RunPointLayoutDialog(CPointLayoutDlg& dialog) override
    {
        dialog.UpdateData(false);
        return answer(dialog);
    }
    // This hides the yes/no member of the same name in TestFrame, which AskYesNo goes on using. It
    // must be set before the command is triggered, as calling an empty function throws.
    std::function<int(CPointLayoutDlg&)> answer;
};

// Takes the place of the chart view and keeps the codes of the view commands in the order of their
// arrival. Other messages are answered with 1 too, but not recorded.
class ChartCommands : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM) override
    {
        if (msg == platform::msg::WM_VIEW_COMMAND)
            codes.push_back(int(wParam));
        return 1;
    }
    std::vector<int> codes;
};

TEST(PointLayoutCommand, EnteringWritesTheSettingsLeavingAndEscapeDoNot)
{
    FrameFolder folder;
    StakeoutFrame frame(folder.root() / "bin", folder.settingsFile());
    ASSERT_EQ(frame.OnCreate(), 0);
    QTemporaryDir project;
    frame.m_szProjectFolder = project.path().toStdString();
    const auto file = frame.m_szProjectFolder / "PtLayoutConfig";
    ChartCommands chart;
    frame.SetChartView(chart.hwnd());
    // A locked line is in place from the start, so that entering the point stake-out can be seen
    // to release it.
    frame.m_NavInfo.locked = 1;
    frame.m_NavInfo.name = "L3";

    // Esc: nothing taken, nothing written; the chart only erases its guidance lines.
    frame.answer = [](CPointLayoutDlg& d) {
        // The dialog's copy is changed and then cancelled; the frame must stay at 9 and not take
        // over the 50.
        d.m_dMaxPrompt = 50;
        return int(QDialog::Rejected);
    };
    frame.CommandAction(ID_POINT_LAYOUT)->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(frame.dMaxLayoutPrompt, 9.0);
    EXPECT_EQ(chart.codes, std::vector<int>{30});

    // Enter with typed plane coordinates.
    chart.codes.clear();
    // Accepting switches the guidance from line to point: the line lock is released, the target is
    // set, and the menu marks follow.
    frame.answer = [](CPointLayoutDlg& d) {
        d.m_nSelMode = 1;
        d.m_strName = QStringLiteral("T1");
        d.m_dX = 10;
        d.m_dY = 20;
        d.m_dMaxPrompt = 12;
        return int(QDialog::Accepted);
    };
    frame.CommandAction(ID_POINT_LAYOUT)->trigger();
    EXPECT_TRUE(frame.m_bPointLayoutOn);
    EXPECT_FALSE(frame.m_bLineGuideOn);
    EXPECT_TRUE(frame.m_bLayoutTargetSet);
    EXPECT_EQ(frame.m_LayoutTarget.point.name, "T1");
    EXPECT_FALSE(frame.m_NavInfo.locked);
    EXPECT_EQ(chart.codes, (std::vector<int>{28, 30}));
    EXPECT_NE(readFile(file).find("dMaxLayoutPrompt=12.000"), std::string::npos);
    EXPECT_TRUE(frame.CommandAction(ID_POINT_LAYOUT)->isChecked());
    EXPECT_FALSE(frame.CommandAction(ID_LINE_LOCK)->isChecked());

    // Leave while the chart picks a target: the target goes, the tool is reset, nothing is written.
    std::filesystem::remove(file);
    // File and codes are cleared before each step, so what is found afterwards comes from that
    // step alone.
    chart.codes.clear();
    // The mode is global and is put back right after the command, before any check, so later steps
    // and tests do not start in it. Code 0 in front of 30 is the extra command that this mode
    // causes.
    g_nOperateMode = 14;
    frame.answer = [](CPointLayoutDlg& d) {
        d.m_bExitLayout = 1;
        return int(QDialog::Rejected);
    };
    frame.CommandAction(ID_POINT_LAYOUT)->trigger();
    g_nOperateMode = 0;
    EXPECT_FALSE(frame.m_bPointLayoutOn);
    EXPECT_TRUE(frame.m_bLineGuideOn);
    EXPECT_FALSE(frame.m_bLayoutTargetSet);
    EXPECT_EQ(chart.codes, (std::vector<int>{0, 30}));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Entering by latitude and longitude takes the plane position from the project's coordinate
    // system (here a Mercator grid).
    InitCoordSystemDefaults(frame.m_ConvertPar);
    frame.m_ConvertPar.nTMode = 5;
    // Builds an answer for a given latitude. The value is captured by copy because the returned
    // function outlives this call.
    auto latLonTarget = [](double latitude) {
        return [latitude](CPointLayoutDlg& d) {
            d.m_nSelMode = 2;
            d.m_strLLName = QStringLiteral("B1");
            d.m_dLatitude = latitude;
            d.m_dLongitude = 120.25;
            d.m_dHeight = 7;
            return int(QDialog::Accepted);
        };
    };
    BoxAnswerer boxes;
    frame.answer = latLonTarget(30.5);
    frame.CommandAction(ID_POINT_LAYOUT)->trigger();
    EXPECT_TRUE(boxes.texts.isEmpty());
    double x = 0, y = 0, h = 0;
    // The expected position comes from the same conversion with the same arguments, so it can be
    // compared exactly, without a tolerance.
    ASSERT_EQ(ConvertPointBLToXY(frame.m_ConvertPar, 30.5, 120.25, 7, &x, &y, &h), 1);
    EXPECT_EQ(frame.m_LayoutTarget.latLon, 1);
    EXPECT_EQ(frame.m_LayoutTarget.point.name, "B1");
    EXPECT_EQ(frame.m_LayoutTarget.point.x, x);
    EXPECT_EQ(frame.m_LayoutTarget.point.y, y);
    EXPECT_EQ(frame.m_LayoutInfo.target.point.x, x) << "the guidance steers to it";
    EXPECT_TRUE(std::filesystem::exists(file));

    // The pole has no Mercator position: refused with a message, the previous target and settings
    // stay, nothing is written and the chart only erases its guidance lines.
    std::filesystem::remove(file);
    chart.codes.clear();
    // The dialog's own range check allows 90, so the refusal has to come from the frame, when the
    // conversion gives no position. It must come before anything is stored, which the unchanged B
    // of 30.5 and the unchanged x show.
    frame.answer = latLonTarget(90);
    frame.CommandAction(ID_POINT_LAYOUT)->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0].toStdString(), shell::kLatLonTargetRefused);
    EXPECT_EQ(frame.m_LayoutTarget.B, 30.5);
    EXPECT_EQ(frame.m_LayoutInfo.target.point.x, x);
    EXPECT_TRUE(frame.m_bLayoutTargetSet);
    EXPECT_EQ(chart.codes, std::vector<int>{30});
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
