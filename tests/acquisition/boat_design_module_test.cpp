// The vessel shape's owner beside the frame: the project's "Boat" file read when a project opens,
// command 32810 running the design dialog on a copy, and the frame's offset points following only
// a shape that was saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <fstream>

#include "acquisition/ui/boat_design_module.h"
#include "acquisition_support.h"
#include "chart/ui/graph_view.h"
#include "devices/ui/boat_design_dlg.h"
#include "screenshot.h"

using namespace acqtest;
using devices::ui::CBoatShapeDesignDlg;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const std::vector<devices::BoatDesignPoint>& points)
{
    std::vector<std::string> result;
    for (const auto& p : points)
        result.push_back(p.name);
    return result;
}

// Binary mode keeps the CR LF line ends and the GBK bytes as stored. A file that can't be opened
// yields an empty string, not an error.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Returns at the first match, because the click may close the dialog. FAIL() needs a function
// returning void, and it ends only this helper: the caller carries on.
void clickButton(QWidget& dialog, const char* text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text))
            return b->click();
    FAIL() << text;
}

// Places one offset point in the dialog's drawing, then presses a button.
int placeOffsetThen(CBoatShapeDesignDlg& dialog, const char* buttonText, std::vector<QString>& messages)
{
    // Both prompts are replaced before anything is clicked, since a real message box would block
    // the test. The texts are kept for the caller to compare.
    dialog.m_prompts.inform = [&messages](const QString& text) { messages.push_back(text); };
    dialog.m_prompts.askOkCancel = [](const QString&, const QString&) { return true; };
    dialog.show();
    dialog.SelectTool(devices::ui::kToolOffset);
    // Going from model to pixel lets the test name the point in metres whatever the view's scale;
    // the saved line is later expected to read 1.00 2.00.
    const devices::PixelPoint at = dialog.View().ModelToPixel(1, 2);
    // A click is a press and a release. The buttons argument is the state after the event, so it
    // is empty for the release although the left button caused it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at.x, at.y), dialog.Canvas()->mapToGlobal(QPointF(at.x, at.y)),
                          Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, so the event may live on the stack and the point is in place
        // before the button is clicked.
        QApplication::sendEvent(dialog.Canvas(), &event);
    }
    clickButton(dialog, buttonText);
    if (dialog.isVisible()) // the save failed: the user gives up
        dialog.reject();
    return dialog.result();
}

// pf has to stay declared before owner: members are initialised in this order, and attaching needs
// the frame.
struct BoatFrame {
    ProjectFrame pf;
    acquisition::ui::CBoatDesignModule& owner = acquisition::ui::AttachBoatDesign(*pf.frame);
    std::vector<QString> messages;

    CMainFrame& frame() { return *pf.frame; }
    fs::path boat() const { return pf.project / "Boat"; }
    void runDesignCommand(const char* buttonText)
    {
        // The module calls this instead of running the dialog modally. It captures this, so the
        // BoatFrame has to outlive any use of the command.
        owner.m_runDialog = [this, buttonText](CBoatShapeDesignDlg& dialog) {
            return placeOffsetThen(dialog, buttonText, messages);
        };
        // Refreshes the enabled state checked just below, so the command is tested as a user would
        // find it in the menu.
        frame().UpdateCommandStates();
        QAction* action = frame().CommandAction(acquisition::ui::ID_BOAT_DESIGN);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
};

// One outline arc and one offset point, in the exact layout the writer produces: the save test
// compares the whole file byte for byte, blank lines included.
const char* const kProjectBoat = "\r\nARC -2.00 0.00 2.00 0.00\r\n\r\n\r\nOFFSET 0.50 1.00 2.00 GPS1\r\n";

} // namespace

TEST(BoatDesignOwner, OpeningAProjectReadsItsBoatFile)
{
    BoatFrame t;
    EXPECT_EQ(names(t.frame().BoatOffsets()).size(), 5u); // the default hull's points
    std::ofstream(t.boat(), std::ios::binary) << kProjectBoat;
    // Goes through the frame's project step, not LoadProjectShape, so the module's place in the
    // opening sequence is tested too.
    t.frame().NotifyProjectStep(CFrameModule::ProjectStep::ReadBoatShape, t.pf.project);
    EXPECT_EQ(names(t.frame().BoatOffsets()), std::vector<std::string>{"GPS1"});
    EXPECT_EQ(t.owner.Shape().outline.size(), 1u);
    // The chart draws the project's vessel.
    const chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(t.frame());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->BoatShape().outline.size(), 1u);
    EXPECT_EQ(view->BoatShape().outline[0].x1, -2.0);
}

TEST(BoatDesignOwner, OkSavesBoatAndTheFrameOffersTheNewPoints)
{
    BoatFrame t;
    std::ofstream(t.boat(), std::ios::binary) << kProjectBoat;
    t.owner.LoadProjectShape(t.pf.project);
    t.runDesignCommand("确定");
    EXPECT_EQ(names(t.frame().BoatOffsets()), (std::vector<std::string>{"GPS1", "偏移1"}));
    // The existing lines come back unchanged and the new point is appended. Its name, UTF-8 in
    // memory, is GBK in the file. The digit is written \x31 because a plain 1 after \xC6 would be
    // read as part of the hex escape.
    EXPECT_EQ(fileBytes(t.boat()), std::string(kProjectBoat) + "OFFSET 1.00 2.00 0.00 \xC6\xAB\xD2\xC6\x31\r\n");
    // The next opening reads back the same shape.
    devices::CBoatShape again;
    again.ReadShapeFile(t.boat());
    EXPECT_EQ(names(again.offsets), names(t.owner.Shape().offsets));
    // Coordinates are stored with two decimals, so exact equality holds only if the shape in
    // memory carries no more than the file does.
    EXPECT_EQ(again.offsets[1].x, t.owner.Shape().offsets[1].x);
    // The chart draws the design from now on.
    EXPECT_EQ(names(chart::ui::CGraphView::FindIn(t.frame())->BoatShape().offsets), names(t.owner.Shape().offsets));
}

TEST(BoatDesignOwner, AFailedSaveOrCancelChangesNothing)
{
    for (const char* button : {"确定", "取消"}) {
        BoatFrame t;
        fs::create_directory(t.boat()); // OK cannot write the file, also as root
        t.owner.LoadProjectShape(t.pf.project);
        // Taken after the load, so the comparison is with whatever shape the owner holds when
        // there is no readable file.
        const auto before = names(t.frame().BoatOffsets());
        t.runDesignCommand(button);
        EXPECT_EQ(names(t.frame().BoatOffsets()), before) << button;
        // The dialog has already added its point by now; an unchanged count shows that the edit
        // stayed in the dialog's copy.
        EXPECT_EQ(t.owner.Shape().offsets.size(), before.size()) << button;
        EXPECT_EQ(chart::ui::CGraphView::FindIn(t.frame())->BoatShape().offsets.size(), before.size()) << button;
        EXPECT_TRUE(fs::is_directory(t.boat())) << button;
        // A failed save tells the user exactly once; the reject that follows it in
        // placeOffsetThen, like a plain cancel, adds no message.
        const std::vector<QString> expected =
            std::string(button) == "确定" ? std::vector<QString>{QStringLiteral("船形文件存储失败！")}
                                          : std::vector<QString>{};
        EXPECT_EQ(t.messages, expected) << button;
    }
}
