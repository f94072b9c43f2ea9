// The calibration wizard's dialogs and its finish on a stand-in frame: what the user confirms, how
// fixes are smoothed, and that a cancelled or declined calibration leaves the working offsets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "chain_reference.h"
#include "coordtools/ui/adjust_wizard.h"
#include "dialog_test_support.h"
#include "platform/message_ids.h"
#include "screenshot.h"

using namespace coordtools;
using namespace coordtools::ui;
using projecttest::child;
using projecttest::MessageBoxes;

namespace {

// Keeps the whole calibration state in public fields. The accessors return references to them, so
// a test prepares and checks exactly what the dialogs change, and the write methods only count
// their calls.
class FakeHost : public CAdjustWizardHost {
public:
    FakeHost()
    {
        par = chainref::projectionPar(0, 6378245.0, 298.3, 114.3, 0, 1.0, 0, 500000);
        par.nUseCorrection = 1;
        // The three offsets are exact binary fractions, so adding or removing them causes no
        // rounding in the comparisons below.
        par.dCorrectionX = 0.5;
        par.dCorrectionY = -0.25;
        par.dCorrectionH = 0.125;
    }
    ConvertPar& WorkingPar() override { return par; }
    AdjustPoints& Points() override { return points; }
    int& AdjustNumber() override { return number; }
    CConvert& Engine() override { return engine; }
    void WriteControlPointFile() override { ++controlPointWrites; }
    void CommitCoordPar() override { ++parameterWrites; }
    int& AdjustNextPage() override { return nextPage; }
    bool BaseReceived() const override { return baseReceived; }
    int Gps1Type() const override { return 0; }
    CalibrationFix BasePosition() const override { return base; }
    CalibrationFix CurrentFix() const override { return fix; }
    devices::FixSubscription AddFixListener(devices::FixListener listener) override
    {
        // The returned subscription ties the listener to its holder: the feed must be empty again
        // once the dialog is gone.
        return fixes.subscribe(std::move(listener));
    }
    void WriteProjectSettings() override { ++settingsWrites; }
    LibraryFolders Folders() const override { return {}; }

    ConvertPar par;
    AdjustPoints points{};
    int number = 0, nextPage = 0, controlPointWrites = 0, parameterWrites = 0, settingsWrites = 0;
    bool baseReceived = false;
    CalibrationFix base, fix;
    CConvert engine;
    devices::FixFeed fixes;
};

// A fix at grid x with a solution code.
void sendFix(FakeHost& host, double x, int solution = 10)
{
    OutGpsData f;
    f.dX = x;
    // Code 10 is accepted by the smoothing, while 5 stops it.
    f.nSolution = solution;
    host.fixes.publish(f, false);
}

} // namespace

TEST(AdjustWizard, KnownModeNeedsAReceivedBase)
{
    for (bool received : {false, true}) {
        CAdjustWizardMode mode(received, 2);
        EXPECT_EQ(child<QRadioButton>(mode, "known")->isEnabled(), received);
        // Mode 0 is the known base and 1 the unknown one. Without a received base the wizard has
        // to start on 1, because the other choice is disabled.
        EXPECT_EQ(mode.m_nMode, received ? 0 : 1);
    }
    // Here the base was received, but with 7 instead of 2 as the second argument the wizard still
    // starts on mode 1.
    CAdjustWizardMode unknownModel(true, 7);
    EXPECT_EQ(unknownModel.m_nMode, 1);
}

TEST(AdjustWizard, PageStoresThePointAndRefusesAShortSlantHeight)
{
    MessageBoxes boxes;
    FakeHost host;
    // Must be set before the page is built, since the page fills its fields from the stored point.
    // UnKnow1 reads and writes points[1].
    host.points[1].dKnowx = 2500100.25;
    CAdjustWizardPage page(CAdjustWizardPage::UnKnow1, host);
    page.show();
    EXPECT_EQ(child<QLineEdit>(page, "knownX")->text(), "2500100.250"); // the previous run's value
    projecttest::retype(child<QLineEdit>(page, "antennaHeight"), "0.05");
    child<QRadioButton>(page, "slant")->setChecked(true);
    testsupport::saveScreenshot(page, "adjust_wizard_page");
    // A slant height of 0.05 is refused: the message appears, the page stays open and the point
    // number stays 0.
    projecttest::click(page, "next");
    EXPECT_EQ(boxes.texts.back(), std::string(kSlantHeightText));
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(host.number, 0);
    projecttest::retype(child<QLineEdit>(page, "antennaHeight"), "1.5");
    projecttest::click(page, "next");
    EXPECT_EQ(page.result(), QDialog::Accepted);
    EXPECT_EQ(host.number, 2);
    EXPECT_EQ(host.nextPage, 1);
    EXPECT_EQ(host.points[1].nAntMode, 1);
    EXPECT_EQ(host.points[1].dAnth, 1.5);
    // Next was clicked twice but the settings were written once, so the refused attempt saved
    // nothing.
    EXPECT_EQ(host.settingsWrites, 1);
}

TEST(AdjustWizard, ConfirmationSmoothsTheFixes)
{
    MessageBoxes boxes;
    FakeHost host;
    {
        CAdjustWizardTip tip(host, "基准站架设在未知点上");
        tip.show();
        ASSERT_FALSE(host.fixes.empty());
        projecttest::click(tip, "useSmoothing");
        EXPECT_FALSE(tip.m_ok->isEnabled()); // set with nothing counted
        projecttest::click(tip, "start");
        // Each new fix is averaged with the result so far: 0 and 0.4 give 0.2, then 0.2 and 0.8
        // give 0.5, where a plain mean would be 0.4. The jump to 5.0 is neither counted nor mixed
        // in.
        for (double x : {0.0, 0.4, 0.8, 5.0})
            sendFix(host, x);
        EXPECT_EQ(tip.m_count->text(), "次数:3");
        EXPECT_DOUBLE_EQ(tip.m_ptSmooth.x, 0.5);
        testsupport::saveScreenshot(tip, "adjust_wizard_tip");
        sendFix(host, 0.5, 5); // a single-point fix stops it
        EXPECT_EQ(boxes.texts.back(), "当前处于单点解或无效解状态，无法进行平滑处理!");
        EXPECT_FALSE(tip.m_check->isChecked());
        EXPECT_FALSE(tip.m_start->isEnabled());
        EXPECT_FALSE(tip.m_stop->isEnabled());
        projecttest::click(tip, "useSmoothing");
        // Stopping kept the three counted fixes, so ticking the box again allows OK, unlike at the
        // start when the count was zero.
        EXPECT_TRUE(tip.m_ok->isEnabled()); // fixes were counted
        tip.reject();
    }
    // The dialog went out of scope at the brace above and must have taken its listener with it.
    EXPECT_TRUE(host.fixes.empty());
    EXPECT_EQ(host.par.nUseCorrection, 1); // the dialog never touched the working offsets
}

TEST(AdjustWizard, FinishKeepsTheOffsetsWhenDeclined)
{
    FakeHost host;
    host.number = 2;
    host.points[1].dKnowx = 2500010;
    host.points[1].dKnowy = 500020;
    host.points[1].dKnowh = 5;
    host.points[1].dAnth = 1.5;
    host.points[1].nAntMode = 1;
    // The fix carries the old offsets; the measurement takes them off.
    CalibrationFix fix{22.5, 114.3, 20, 2500000.5, 499999.75, 15.125, 9};
    // Taking off the offsets 0.5, -0.25 and 0.125 gives 2500000.5 - 0.5 = 2500000, 499999.75 +
    // 0.25 = 500000 and 15.125 - 0.125 = 15.
    const CalibrationFix m = TakeMeasurement(host.par, 2, fix, nullptr, host.base);
    EXPECT_DOUBLE_EQ(m.x, 2500000.0);
    EXPECT_DOUBLE_EQ(m.y, 500000.0);
    EXPECT_DOUBLE_EQ(m.h, 15.0);

    // A copy is needed, because FinishCalibration works on host.par itself.
    const ConvertPar before = host.par;
    // The callback stands for the user's answer about a solution that isn't fixed. Answering no
    // ends the run before the offsets change, though the point has already been stored and
    // written.
    EXPECT_EQ(FinishCalibration(host, CalibrationMode::UnknownBase, m, [] { return false; }),
              CalibrationOutcome::NotFixedDeclined);
    EXPECT_EQ(host.par, before);
    EXPECT_EQ(host.controlPointWrites, 1); // the measurement is kept
    EXPECT_EQ(host.points[1].dSourcex, 2500000.0);

    EXPECT_EQ(FinishCalibration(host, CalibrationMode::UnknownBase, m, [] { return true; }), CalibrationOutcome::Done);
    // The new offset is known minus measured: 2500010 - 2500000 = 10, and 500020 - 500000 = 20 for
    // y.
    EXPECT_DOUBLE_EQ(host.par.dCorrectionX, 10.0);
    EXPECT_DOUBLE_EQ(host.par.dCorrectionY, 20.0);
    // The slant height 1.5 counts as 1.510828 m vertically. Added to the known height 5, less the
    // measured 15, it gives about -8.489.
    EXPECT_NEAR(host.par.dCorrectionH, 1.510828 + 5 - 15, 1e-6);
    // One write after two runs: the declined one committed no parameters.
    EXPECT_EQ(host.parameterWrites, 1);

    // A single known point measures the received base position, whatever the smoothing did.
    CalibrationFix smoothed{0, 0, 0, 1, 2, 3, 10};
    host.base = {22.4, 114.2, 30, 2490000, 480000, 30, 0};
    const CalibrationFix b = TakeMeasurement(host.par, 1, fix, &smoothed, host.base);
    EXPECT_EQ(b.x, 2490000);
    // The same mode finished with number 2 above. With 1 it stops at MissingPoints, even though
    // the callback would agree.
    host.number = 1;
    EXPECT_EQ(FinishCalibration(host, CalibrationMode::UnknownBase, b, [] { return true; }),
              CalibrationOutcome::MissingPoints);
}
