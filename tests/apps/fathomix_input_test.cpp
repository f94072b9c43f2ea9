// Fathomix as a crew starts it, given settings and typed values it must not take as they stand.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "composed_fathomix.h"
#include "sounder/pty_sounder.h"
#include "sounder/ui/sound_speed_dlg.h"
#include "sounder/ui/survey_set_dlg.h"
#include "sounder/view_commands.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using apptest::answerLater;
using namespace sounder;

constexpr unsigned kSurveySettings = sounder::cmd::SurveySettings;
constexpr unsigned kManual = sounder::cmd::Manual;

// A Config.ini with timed marks every 0 s started a timer that fired on every pass of the event loop
// once recording began; the program now runs it with the default period.
TEST(FathomixInput, AMarkTimerOfZeroInConfigRecordsWithTheDefaultPeriod)
{
    constexpr int kSounderCom = 72;
    testsupport::PtySounder sounder(kSounderCom);
    ASSERT_TRUE(sounder.ok());
    sounder.script([](const std::string& line) { return line == "$ESHAND\r\n" ? std::string("$ESOK\r\n") : std::string(); });
    ComposedFathomix::Start start;
    start.settingsFiles = {{"Config.ini", "[COM_ES]\r\nPort=COM" + std::to_string(kSounderCom) +
                                              "\r\n[DepthOut]\r\nMarkType=2\r\nMarkTimer=0\r\n"}};
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    EXPECT_EQ(fathomix.doc().MarkOut().MarkTimer, 10u);
    ASSERT_TRUE(fathomix.run(kManual)); // the sounder starts: timed marks go out while recording
    ASSERT_EQ(fathomix.doc().m_sounderRunning, 1);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString((fathomix.folders().data() / "day1.pl1").string()));
    fathomix.view().Button(cmd::Record)->click();
    ASSERT_TRUE(fathomix.view().Recording());
    EXPECT_EQ(fathomix.view().MarkTimerInterval(), 10000);
    fathomix.frame().CloseWithoutAsking();
    sounder.stopScript();
}

// A temperature or salinity no water has is refused with the field's message and the survey
// settings keep their velocity; a real one still gives the calibrated velocity.
TEST(FathomixInput, TheCalibrationRefusesATemperatureOrSalinityNoWaterHas)
{
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    QString before, afterRefusal, afterCalibration;
    answerLater<CSurveySetDlg>(modals, [&](CSurveySetDlg& dialog) {
        before = dialog.Edit(CSurveySetDlg::kVelocity)->text();
        dialog.OnCalibration();
        afterRefusal = dialog.Edit(CSurveySetDlg::kVelocity)->text();
        dialog.OnCalibration();
        afterCalibration = dialog.Edit(CSurveySetDlg::kVelocity)->text();
        dialog.reject();
    });
    answerLater<CCalculateSoundspeedDlg>(modals, [](CCalculateSoundspeedDlg& dialog) {
        dialog.Temperature()->setText(QStringLiteral("nan"));
        dialog.OnCalculate();
        dialog.Temperature()->setText(QStringLiteral("25"));
        dialog.Salinity()->setText(QStringLiteral("4000"));
        dialog.OnCalculate();
        EXPECT_EQ(dialog.ResultText(), QString());
        EXPECT_FALSE(dialog.Result().has_value());
        dialog.accept();
    });
    answerLater<CCalculateSoundspeedDlg>(modals, [](CCalculateSoundspeedDlg& dialog) {
        dialog.Temperature()->setText(QStringLiteral("10"));
        dialog.Salinity()->setText(QStringLiteral("30"));
        dialog.OnCalculate();
        dialog.accept();
    });
    ASSERT_TRUE(fathomix.run(kSurveySettings));
    EXPECT_EQ(modals.boxTexts(), (QStringList{QStringLiteral("无法使用该温度(-2 至 40 °C)。"),
                                              QStringLiteral("无法使用该盐度(0 至 45 ‰)。")}));
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(afterRefusal, before);
    EXPECT_EQ(afterCalibration, QStringLiteral("1483.79m"));
    fathomix.frame().CloseWithoutAsking();
}

} // namespace
