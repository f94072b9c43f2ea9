// Fathomix as a crew starts it, given settings and typed values it must not take as they stand.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

#include "composed_fathomix.h"
#include "sounder/depth_para.h"
#include "sounder/printing/page_setting.h"
#include "sounder/pulse_color_control.h"
#include "sounder/pulse_file_index.h"
#include "sounder/recording_session.h"
#include "sounder/printing/ui/print_setup_pages.h"
#include "sounder/printing/ui/print_setup_sheet.h"
#include "sounder/printing/ui/view_printing.h"
#include "sounder/pty_sounder.h"
#include "sounder/sounder_params.h"
#include "sounder/ui/proper_sheet.h"
#include "sounder/ui/sound_speed_dlg.h"
#include "sounder/ui/survey_set_dlg.h"
#include "sounder/ui/system_set_dlg.h"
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
    ModalWindows modals;
    ASSERT_TRUE(fathomix.startSounder(modals, kManual)); // timed marks go out while recording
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

// A temperature or salinity field is a number only when the whole field is one: "1,5" was read as
// 1 (1447.10 m/s) and "12abc" as 12, without a word. Each is refused with its field's message, and
// the survey settings keep their velocity.
TEST(FathomixInput, TheCalibrationRefusesAFieldThatIsNotOneNumber)
{
    const struct {
        const char* temperature;
        const char* salinity;
        const char* message;
    } cases[] = {
        {"1,5", "35", "无法使用该温度(-2 至 40 °C)。"}, {"12abc", "35", "无法使用该温度(-2 至 40 °C)。"},
        {"", "35", "无法使用该温度(-2 至 40 °C)。"},    {"25", "3 5", "无法使用该盐度(0 至 45 ‰)。"},
        {"25", "３５", "无法使用该盐度(0 至 45 ‰)。"},  {"25", "35‰‰", "无法使用该盐度(0 至 45 ‰)。"},
    };
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    QStringList velocities;
    answerLater<CSurveySetDlg>(modals, [&](CSurveySetDlg& dialog) {
        velocities << dialog.Edit(CSurveySetDlg::kVelocity)->text();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            dialog.OnCalibration();
            velocities << dialog.Edit(CSurveySetDlg::kVelocity)->text();
        }
        dialog.reject();
    });
    QStringList results;
    for (const auto& c : cases) {
        answerLater<CCalculateSoundspeedDlg>(modals, [&c, &results](CCalculateSoundspeedDlg& dialog) {
            dialog.Temperature()->setText(QString::fromUtf8(c.temperature));
            dialog.Salinity()->setText(QString::fromUtf8(c.salinity));
            dialog.OnCalculate();
            results << dialog.ResultText();
            EXPECT_FALSE(dialog.Result().has_value()) << c.temperature << " / " << c.salinity;
            dialog.accept();
        });
    }
    ASSERT_TRUE(fathomix.run(kSurveySettings));
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromUtf8(c.message);
    EXPECT_EQ(modals.boxTexts(), expected);
    EXPECT_EQ(results, QStringList(qsizetype(std::size(cases)), QString()));
    ASSERT_EQ(velocities.size(), qsizetype(std::size(cases) + 1));
    EXPECT_EQ(velocities, QStringList(velocities.size(), velocities.front()));
    fathomix.frame().CloseWithoutAsking();
}

// 参数设置 stored a sound velocity of "inf" or of full-width digits as 1300 m/s and a draft of "abc"
// as 0 m, without a word, and a real sounder was sent the wrong velocity; a velocity of 150 (1500
// with a zero dropped) was clamped to 1300.00 and every depth came out 13 % shallow. A field that is
// not one number (the length unit may follow it), or a typed one outside the range it is sent in,
// is refused with its name (and the range), the dialog stays open with the field focused, and
// nothing is stored or sent; a velocity at the end of its range is sent as typed.
TEST(FathomixInput, SurveySettingsRefuseAFieldThatIsNotOneNumberInItsRange)
{
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {CSurveySetDlg::kVelocity, "inf", "无法使用该声速。"},
        {CSurveySetDlg::kVelocity, "１５０", "无法使用该声速。"},
        {CSurveySetDlg::kVelocity, "1e400m", "无法使用该声速。"},
        {CSurveySetDlg::kVelocity, "1e6", "无法使用该声速。"}, // no water carries sound at 1000 km/s
        {CSurveySetDlg::kDraft, "abc", "无法使用该吃水。"},
        {CSurveySetDlg::kDraft, "1,5m", "无法使用该吃水。"},
        {CSurveySetDlg::kDraft, "0.5mm", "无法使用该吃水。"},
        {CSurveySetDlg::kShallow, "12abc", "无法使用该浅水报警深度。"},
        {CSurveySetDlg::kVelocity, "150", "声速必须介于 1300.00m 和 1700.00m 之间。"},
        {CSurveySetDlg::kVelocity, "1200m", "声速必须介于 1300.00m 和 1700.00m 之间。"},
        {CSurveySetDlg::kVelocity, "1700.01", "声速必须介于 1300.00m 和 1700.00m 之间。"},
        {CSurveySetDlg::kDraft, "10", "吃水必须介于 0.00m 和 9.99m 之间。"},
        {CSurveySetDlg::kDraft, "-0.01", "吃水必须介于 0.00m 和 9.99m 之间。"},
        {CSurveySetDlg::kShallow, "12", "浅水报警深度必须介于 0.00m 和 9.99m 之间。"},
        {CSurveySetDlg::kShallow, "", "无法使用该浅水报警深度。"},
    };
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const SurveyGroup before = [&] {
        SurveyGroup g;
        fathomix.doc().Echo().GetSurvey(g);
        return g;
    }();
    ModalWindows modals;
    std::vector<bool> stayedOpen, focused;
    answerLater<CSurveySetDlg>(modals, [&](CSurveySetDlg& dialog) {
        for (const auto& c : cases) {
            QLineEdit* edit = dialog.Edit(c.field);
            const QString was = edit->text();
            edit->setText(QString::fromUtf8(c.text));
            dialog.OnOK();
            stayedOpen.push_back(dialog.isVisible() && dialog.result() != QDialog::Accepted);
            focused.push_back(dialog.focusWidget() == edit);
            edit->setText(was);
        }
        dialog.Edit(CSurveySetDlg::kVelocity)->setText(QStringLiteral("1700m"));
        dialog.OnOK();
    });
    ASSERT_TRUE(fathomix.run(kSurveySettings));
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromUtf8(c.message);
    EXPECT_EQ(modals.boxTexts(), expected);
    EXPECT_EQ(stayedOpen, std::vector<bool>(std::size(cases), true));
    EXPECT_EQ(focused, std::vector<bool>(std::size(cases), true));
    SurveyGroup after;
    fathomix.doc().Echo().GetSurvey(after);
    EXPECT_EQ(after.Seagauge, before.Seagauge);
    EXPECT_EQ(after.MinAdepth, before.MinAdepth);
    EXPECT_EQ(after.SoundSpeed, 1700.0f);
    fathomix.frame().CloseWithoutAsking();
}

// Settings.ini and Config.ini held a velocity of 99999 m/s, a draft of -50 m or a gain of -5, and the
// program took them without a word. Each key is held to what its dialog lets the crew set; one
// outside it takes its default and the crew is told which key of which file it was.
TEST(FathomixInput, StoredSettingsOutsideTheirRangeAreNamedByFileAndKeyAtStart)
{
    ComposedFathomix::Start start;
    start.settingsFiles = {{"Settings.ini", "[EchoSettings]\r\nSoundSpeed=99999\r\nSeagauge=-50\r\nGain=3\r\n"},
                           {"Config.ini", "[EchoSettings]\r\nGain=-5\r\nMaxAdepth=-100\r\n"}};
    ModalWindows modals;
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    const QString told = QStringLiteral("以下保存的设置无法使用，已改用默认值：\n"
                                        "Config.ini: [EchoSettings] MaxAdepth=-100\n"
                                        "Config.ini: [EchoSettings] Gain=-5\n"
                                        "Settings.ini: [EchoSettings] Seagauge=-50\n"
                                        "Settings.ini: [EchoSettings] SoundSpeed=99999");
    ASSERT_TRUE(testsupport::waitFor([&] { return modals.sawBoxWith(told); }, 10000))
        << modals.boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fathomix.doc().Echo().SoundSpeed, 1480.0f);
    EXPECT_EQ(fathomix.doc().Echo().Seagauge, 2.0f);
    EXPECT_EQ(fathomix.doc().Echo().Gain, 3);
    EXPECT_EQ(fathomix.doc().Echo().MaxAdepth, 999);
    fathomix.frame().CloseWithoutAsking();
}

// Page Setup turned a margin of "inf" into 0.00 cm. A margin, the scale or a paper size of one's
// own that is not one number is refused with its name, on its page, and the sheet stays open;
// Cancel then leaves the page setting as it was.
TEST(FathomixInput, PageSetupRefusesAFieldThatIsNotOneNumber)
{
    enum Page { kMargins, kPaper };
    const struct {
        Page page;
        int field; // a margin page field, or 0 width / 1 height
        const char* text;
        const char* message;
    } cases[] = {
        {kMargins, CMarginPage::kTop, "inf", "无法使用该上边距。"},
        {kMargins, CMarginPage::kLeft, "1,5cm", "无法使用该左边距。"},
        {kMargins, CMarginPage::kRight, "12abc", "无法使用该右边距。"},
        {kMargins, CMarginPage::kBottom, "nan", "无法使用该下边距。"},
        {kMargins, CMarginPage::kTop, "1e400", "无法使用该上边距。"},
        {kMargins, CMarginPage::kTop, "500cm", "无法使用该上边距。"}, // no paper reaches 5 m
        {kMargins, CMarginPage::kScale, "2.5", "无法使用该横轴放大倍数。"},
        {kMargins, CMarginPage::kScale, "inf", "无法使用该横轴放大倍数。"},
        {kPaper, 0, "inf", "无法使用该纸张宽度。"},
        {kPaper, 1, "21cmx", "无法使用该纸张高度。"},
    };
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path file = ComposedFathomix::writePulseFile(fathomix.folders().data() / "day1.pl1", 50);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(sounder::cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.doc().PathName() == file; }, 20000));
    const CPageSetting before = fathomix.view().Printing().Page();
    const int scaleBefore = PrintScale();
    const std::size_t boxesBefore = std::size_t(modals.boxTexts().size());
    std::vector<bool> stayedOpen, focused;
    answerLater<CPrintSetupSheet>(modals, [&](CPrintSetupSheet& sheet) {
        for (const auto& c : cases) {
            QLineEdit* edit = c.page == kMargins ? sheet.Margins()->Edit(CMarginPage::Field(c.field))
                                                 : (c.field == 0 ? sheet.Paper()->WidthEdit() : sheet.Paper()->HeightEdit());
            const QString was = edit->text();
            sheet.SetActivePage(c.page == kMargins ? kPaper : kMargins); // the refusal shows the field's page
            edit->setText(QString::fromUtf8(c.text));
            sheet.OkButton()->click();
            stayedOpen.push_back(sheet.isVisible() && sheet.ActiveIndex() == int(c.page));
            focused.push_back(sheet.focusWidget() == edit);
            edit->setText(was);
        }
        testsupport::saveScreenshot(sheet, QStringLiteral("page_setup_refused"));
        sheet.CancelButton()->click();
    });
    ASSERT_TRUE(fathomix.run(sounder::cmd::PageSetup));
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromUtf8(c.message);
    EXPECT_EQ(modals.boxTexts().mid(qsizetype(boxesBefore)), expected);
    EXPECT_EQ(stayedOpen, std::vector<bool>(std::size(cases), true));
    EXPECT_EQ(focused, std::vector<bool>(std::size(cases), true));
    const CPageSetting& after = fathomix.view().Printing().Page();
    EXPECT_EQ(after.m_dTop, before.m_dTop);
    EXPECT_EQ(after.m_dLeft, before.m_dLeft);
    EXPECT_EQ(after.m_dRight, before.m_dRight);
    EXPECT_EQ(after.m_dBottom, before.m_dBottom);
    EXPECT_EQ(after.m_nPaperSize, before.m_nPaperSize);
    EXPECT_EQ(PrintScale(), scaleBefore);
    fathomix.frame().CloseWithoutAsking();
}

// A pulse file whose settings record held a NaN sound speed drew "声速nanm/S", and the blanking depth
// it gave turned NaN into a row of the wave panel (an abort in the sanitizer build). A settings or
// ruler-line record with a value no sounder gives is left out of drawing, listing and the blanking
// depth, and opening the file says how many were left out; the good records replay as before.
TEST(FathomixInput, APulseFileRecordWithValuesNoSounderGivesIsLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Damage {
        std::uint32_t kind;
        int word;
        float value;
    };
    const Damage damaged[] = {
        {CESPulse::kSettings, 1, inf},   // draft
        {CESPulse::kSettings, 3, -inf},  // minimum depth
        {CESPulse::kSettings, 5, 1e30f}, // pulse width
        {CESPulse::kSettings, 6, nan},   // clear width
        {CESPulse::kSettings, 12, inf},  // echo limitation
        {CESPulse::kRuler, 2, nan},      // view height
        {CESPulse::kRuler, 6, 3e38f},    // top depth
        {CESPulse::kSettings, 2, nan},   // sound speed, the last settings record of the file
    };
    testsupport::PrivateFolders files;
    const std::filesystem::path file = files.root() / "damaged.pl1";
    {
        // A recording of the program's own, with a good settings record and then the damaged
        // records amid its pulses.
        CLargeFileMapping<CESPulse> plain;
        ASSERT_TRUE(plain.Open(ComposedFathomix::writePulseFile(files.root() / "plain.pl1", 40), false));
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        CESPulse settings;
        settings.setKind(CESPulse::kSettings);
        WriteParamsRecord(SounderParams{}, settings);
        for (std::int64_t i = 0; i < plain.GetCount(); ++i) {
            ASSERT_TRUE(store.Append(*plain.GetRecord(i)));
            if (i != 20)
                continue;
            ASSERT_TRUE(store.Append(settings));
            for (const Damage& d : damaged) {
                CESPulse r = settings;
                if (d.kind == CESPulse::kRuler) {
                    r.clear();
                    r.setKind(CESPulse::kRuler);
                    DepthParaState{}.CopyTo(r, 3600);
                }
                r.setFloat32(d.word, d.value);
                ASSERT_TRUE(store.Append(r));
            }
        }
    }
    ModalWindows modals;
    ComposedFathomix::Start start;
    start.arguments << QString::fromStdString(file.string());
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying && fathomix.view().ReplayPaused(); }, 20000));
    EXPECT_EQ(modals.boxTexts(), QStringList{QStringLiteral("damaged.pl1: 已略过 %1 个损坏的记录(参数或标尺线记录中有测深仪不会给出的数值)。")
                                                 .arg(std::size(damaged))});
    const CPulseFileIndex& index = fathomix.doc().Index();
    int settingsListed = 0;
    for (int i = 0; i < index.GetSize(); ++i)
        settingsListed += index.At(i).kind == CPFIndexElement::kSettings ? 1 : 0;
    EXPECT_EQ(settingsListed, 1) << "only the good settings record";
    EXPECT_TRUE(std::isfinite(fathomix.frame().BlankingDepth()));
    EXPECT_TRUE(std::isfinite(DepthPara().TopDepth) && std::fabs(DepthPara().TopDepth) < 1e5f);
    fathomix.view().grab(); // the wave panel and the ruler paint with the blanking depth
    fathomix.frame().CloseWithoutAsking();
}

// A port's baud rate or data bits typed as something that is no whole number in the field's range
// is refused with the field's name; the port dialog stays open and the port keeps its settings.
TEST(FathomixInput, ThePortDialogRefusesABaudRateOrDataBitsThatAreNoWholeNumber)
{
    const struct {
        bool baud; // else the data bits
        const char* text;
        const char* message;
    } cases[] = {
        {true, "96OO", "无法使用该波特率。"}, {true, "9600.5", "无法使用该波特率。"}, {true, "-9600", "无法使用该波特率。"},
        {true, "", "无法使用该波特率。"},     {true, "1e400", "无法使用该波特率。"},
        {false, "9", "无法使用该数据位(5 至 8)。"}, {false, "8bits", "无法使用该数据位(5 至 8)。"},
    };
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const CMiniDCB before = fathomix.doc().port(0).Settings();
    ModalWindows modals;
    answerLater<CSystemSetDlg>(modals, [](CSystemSetDlg& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("port0"))->click();
        dialog.reject();
    });
    std::vector<bool> stayedOpen;
    answerLater<CSerialSetDlg>(modals, [&](CSerialSetDlg& dialog) {
        for (const auto& c : cases) {
            QComboBox* field = c.baud ? dialog.BaudCombo() : dialog.DataBitsCombo();
            const QString was = field->currentText();
            field->setEditText(QString::fromUtf8(c.text));
            dialog.OnOK();
            stayedOpen.push_back(dialog.isVisible() && dialog.result() != QDialog::Accepted);
            field->setEditText(was);
        }
        dialog.PortCombo()->setEditText(QStringLiteral("COM9")); // not taken with the refused fields
        dialog.BaudCombo()->setEditText(QStringLiteral("abc"));
        dialog.OnOK();
        dialog.reject();
    });
    ASSERT_TRUE(fathomix.run(sounder::cmd::SystemSettings));
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromUtf8(c.message);
    expected << QStringLiteral("无法使用该波特率。");
    EXPECT_EQ(modals.boxTexts(), expected);
    EXPECT_EQ(stayedOpen, std::vector<bool>(std::size(cases), true));
    const CMiniDCB& after = fathomix.doc().port(0).Settings();
    EXPECT_EQ(after.PortName, before.PortName);
    EXPECT_EQ(after.Line.baudRate, before.Line.baudRate);
    EXPECT_EQ(after.Line.dataBits, before.Line.dataBits);
    fathomix.frame().CloseWithoutAsking();
}

} // namespace
