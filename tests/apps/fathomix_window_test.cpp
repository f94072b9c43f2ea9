// Fathomix as a crew starts it: the window main() builds, driven through its menus and echogram.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "composed_fathomix.h"
#include "mouse_events.h"
#include "screenshot.h"
#include "sounder/recent_files.h"
#include "sounder/string_table.h"
#include "sounder/ui/color_pic_box.h"
#include "sounder/ui/depth_font_dlg.h"
#include "sounder/ui/es_normal_set_dlg.h"
#include "sounder/ui/proper_sheet.h"
#include "sounder/ui/pulse_pic_box.h"
#include "sounder/ui/sound_speed_dlg.h"
#include "sounder/ui/survey_set_dlg.h"
#include "sounder/ui/system_set_dlg.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using apptest::answerLater;
using namespace sounder;

constexpr unsigned kSystemSettings = sounder::cmd::SystemSettings;

TEST(FathomixWindow, StartsInTheStoredLanguage)
{
    for (const int language : {kLanguageEnglish, kLanguageChinese}) {
        ComposedFathomix fathomix(ComposedFathomix::inLanguage(language));
        ASSERT_TRUE(fathomix.ok());
        const bool chinese = language != kLanguageEnglish;
        EXPECT_EQ(fathomix.action(cmd::SystemSettings)->text(), QString::fromStdString(LoadString(cmd::SystemSettings, chinese)));
        EXPECT_EQ(fathomix.frame().windowTitle(), QStringLiteral("TLQ-410"));
        EXPECT_TRUE(fathomix.checked(chinese ? cmd::LanguageChinese : cmd::LanguageEnglish)) << language;
        fathomix.frame().CloseWithoutAsking();
    }
}

// Every menu item reads in the program's language: in Chinese no English word is left (the program's
// own name apart), in English each item is its English text; the page setup sheet's title too.
TEST(FathomixWindow, MenusAndThePageSetupTitleReadInTheProgramsLanguage)
{
    const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{2,}"));
    constexpr int kFirstCommandId = 32768; // the range items carry their grade instead
    for (const int language : {kLanguageEnglish, kLanguageChinese}) {
        ComposedFathomix fathomix(ComposedFathomix::inLanguage(language));
        ASSERT_TRUE(fathomix.ok());
        const bool chinese = language != kLanguageEnglish;
        for (QAction* a : fathomix.menuActions()) {
            const int id = a->data().toInt();
            const QString english = QString::fromStdString(LoadString(id, false));
            // The key named after a tab ("\tCtrl+O") reads the same in both languages.
            if (chinese) {
                EXPECT_FALSE(a->text().section(QLatin1Char('\t'), 0, 0).remove(QStringLiteral("Fathomix")).contains(englishWord))
                    << ComposedFathomix::pathOf(a).toStdString();
            } else if (id >= kFirstCommandId && HasString(id)) {
                EXPECT_EQ(a->text(), english) << ComposedFathomix::pathOf(a).toStdString();
            }
        }
        struct Item {
            unsigned id;
            const char* english;
            const char* chinese;
        };
        for (const Item& item : {Item{cmd::SeriesPrint, "Series Print", "连续打印"}, Item{cmd::PageSetup, "Page Setup", "页面设置"},
                                 Item{cmd::Print, "Print", "打印"}, Item{cmd::GrayMode, "Gray", "灰度模式"},
                                 Item{cmd::WindowAssistant, "Window Assistant.", "窗口助手"},
                                 Item{cmd::Sparser, "Ruler to be sparse,the max step is 100 meters.", "标尺稀疏，最大间隔100米"}})
            EXPECT_EQ(fathomix.action(item.id)->text(), QString::fromUtf8(chinese ? item.chinese : item.english));

        ModalWindows modals;
        QString title;
        modals.answerDialog<CMyProperSheet>([&title](CMyProperSheet& sheet) {
            title = sheet.windowTitle();
            sheet.reject();
        });
        ASSERT_TRUE(fathomix.run(cmd::PageSetup));
        EXPECT_EQ(title, chinese ? QStringLiteral("页面设置") : QStringLiteral("Page Setup"));
        fathomix.frame().CloseWithoutAsking();
    }
}

// The survey and replay commands carry their menu texts with their mnemonics, not the short names
// of their tool tips; Mark and Record are in the menus too, under the rules of their buttons.
TEST(FathomixWindow, TheSurveyAndReplayCommandsReadAsTheirMenuTexts)
{
    struct Item {
        unsigned id;
        const char* english;
        const char* chinese;
    };
    const Item items[] = {
        {cmd::Open, "&Open...\tCtrl+O", "打开(&O)...\tCtrl+O"},
        {cmd::Auto, "Auto &Survey", "自动(&S)"},
        {cmd::Manual, "&Manual Survey", "手动(&M)"},
        {cmd::Mark, "&Mark", "定标(&M)"},
        {cmd::Record, "Re&cord", "记录(&C)"},
        {cmd::Replay, "&Replay", "回放(&R)"},
        {cmd::Pause, "&Pause Replay", "暂停回放(&P)"},
        {cmd::Speed2, "Replay at &Twice the Speed", "2倍速回放(&T)"},
        {cmd::Speed4, "Replay at &Four Times the Speed", "4倍速回放(&F)"},
        {cmd::EndReplay, "&End Replay", "回放结束(&E)"},
        {cmd::Jump, "&Jump To...", "跳转到(&J)..."},
        {cmd::SurveySettings, "Survey Setting", "测量参数(&S)..."},
    };
    for (const int language : {kLanguageEnglish, kLanguageChinese}) {
        ComposedFathomix fathomix(ComposedFathomix::inLanguage(language));
        ASSERT_TRUE(fathomix.ok());
        for (const Item& item : items) {
            QAction* a = fathomix.action(int(item.id));
            ASSERT_NE(a, nullptr) << item.english;
            EXPECT_EQ(a->text(), QString::fromUtf8(language == kLanguageEnglish ? item.english : item.chinese));
        }
        EXPECT_EQ(fathomix.action(int(cmd::Open))->shortcut(), QKeySequence(QKeySequence::Open));
        // No sounder started, nothing recorded: neither can be chosen.
        EXPECT_FALSE(fathomix.enabled(cmd::Record));
        EXPECT_FALSE(fathomix.enabled(cmd::Mark));
        // The form's buttons keep the short names under the tool tips.
        EXPECT_EQ(fathomix.view().Button(cmd::Mark)->text(),
                  language == kLanguageEnglish ? QStringLiteral("Mark") : QStringLiteral("打标"));
        EXPECT_EQ(fathomix.view().Button(cmd::Speed2)->text(), QStringLiteral("2X"));
        fathomix.frame().CloseWithoutAsking();
    }
}

// The language ticks show the stored value: a change the crew cancels, or the language in force
// chosen again, leaves them as they were.
TEST(FathomixWindow, TheLanguageTickFollowsTheStoredValue)
{
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    ComposedFathomix::answerBox(modals, QString::fromStdString(LoadString(ids::RestartQuestion)).left(8), false);
    ASSERT_TRUE(fathomix.run(cmd::LanguageEnglish));
    EXPECT_EQ(modals.boxTexts().size(), 1);
    ASSERT_TRUE(fathomix.run(cmd::LanguageChinese));
    EXPECT_EQ(modals.boxTexts().size(), 1);
    EXPECT_TRUE(fathomix.checked(cmd::LanguageChinese));
    EXPECT_FALSE(fathomix.checked(cmd::LanguageEnglish));
    EXPECT_EQ(LoadLanguage(), kLanguageChinese);
}

// The echogram's double click is the crew's quick way to the sounder's parameters; after the
// dialog the gain read-out under the echogram shows what was sent.
TEST(FathomixWindow, DoubleClickInTheEchogramOpensTheSounderParameters)
{
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    auto* gain = fathomix.view().findChild<QLabel*>(QStringLiteral("gainText"));
    ASSERT_NE(gain, nullptr);
    ASSERT_EQ(gain->text(), QStringLiteral("1"));

    ModalWindows modals;
    modals.answerDialog<CESNormalSetDlg>([](CESNormalSetDlg& dialog) {
        dialog.OnStep(CESNormalSetDlg::kGain, +2);
        dialog.OnOK();
    });
    // The read-back polls by itself: the title gains a dot at each tick.
    modals.answerDialog<CESNormalSetDlg>([](CESNormalSetDlg& dialog) {
        EXPECT_TRUE(testsupport::waitFor([&] { return dialog.windowTitle().endsWith(QStringLiteral("查询中.")); }));
        dialog.reject();
    });
    QWidget& echogram = *fathomix.view().Echogram();
    const QPoint middle = echogram.rect().center();
    testsupport::SendMouse(echogram, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    testsupport::SendMouse(echogram, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    testsupport::SendMouse(echogram, QEvent::MouseButtonDblClick, middle, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0].className, QStringLiteral("sounder::CESNormalSetDlg"));
    testsupport::SendMouse(echogram, QEvent::MouseButtonDblClick, middle, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitFor([&] { return gain->text() == QStringLiteral("3"); })) << gain->text().toStdString();
}

// The mode button names the mode other than the one in force, in the program's language; pressing
// it changes nothing.
TEST(FathomixWindow, TheSwatchModeButtonNamesTheOtherMode)
{
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    ASSERT_TRUE(fathomix.doc().Colors().GrayMode());
    QStringList captions;
    ModalWindows modals;
    answerLater<CSystemSetDlg>(modals, [&](CSystemSetDlg& dialog) {
        auto* mode = dialog.findChild<QPushButton*>(QStringLiteral("colourMode"));
        captions << mode->text();
        mode->click();
        captions << mode->text();
        testsupport::saveScreenshot(dialog, QStringLiteral("fathomix_system_settings_colour"));
        dialog.OnDefaultColor();
        captions << mode->text();
        dialog.OnOK();
    });
    ASSERT_TRUE(fathomix.run(kSystemSettings));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("彩色模式"), QStringLiteral("彩色模式"), QStringLiteral("彩色模式")}));
    EXPECT_TRUE(fathomix.doc().Colors().GrayMode());
}

TEST(FathomixWindow, TheDepthFontAndItsColourAreEditedTogether)
{
    ComposedFathomix fathomix(ComposedFathomix::inLanguage(kLanguageEnglish));
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    answerLater<CSystemSetDlg>(modals, [](CSystemSetDlg& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("depthFont"))->click();
        dialog.OnOK();
    });
    answerLater<CDepthFontDlg>(modals, [](CDepthFontDlg& dialog) {
        QFont font = dialog.FontChooser()->currentFont();
        font.setPixelSize(31);
        dialog.FontChooser()->setCurrentFont(font);
        dialog.ColourButton()->click();
        testsupport::saveScreenshot(dialog, QStringLiteral("fathomix_depth_font"));
        dialog.accept();
    });
    modals.answerDialog<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(200, 30, 10));
        dialog.accept();
    });
    ASSERT_TRUE(fathomix.run(kSystemSettings));
    EXPECT_EQ(fathomix.doc().m_font.color, int(Rgb(200, 30, 10)));
    EXPECT_EQ(fathomix.doc().m_font.height, 31);
    // The colour survives the restart: Config.ini keeps it.
    fathomix.doc().SaveSettings();
    CFathomixDoc reread(fathomix.programFolder());
    EXPECT_EQ(reread.m_font.color, int(Rgb(200, 30, 10)));
}

// The mnemonics of the port groups take the keyboard to the groups' Port Setting buttons.
TEST(FathomixWindow, TheSystemSettingsGroupsTakeTheKeyboardToTheirPorts)
{
    ComposedFathomix fathomix(ComposedFathomix::inLanguage(kLanguageChinese));
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    QStringList titles;
    bool sounderPort = false, linkPort = false;
    answerLater<CSystemSetDlg>(modals, [&](CSystemSetDlg& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy())
                titles << label->text();
        dialog.activateWindow();
        EXPECT_TRUE(testsupport::waitFor([&] { return dialog.isActiveWindow(); }));
        QTest::keyClick(&dialog, Qt::Key_E, Qt::AltModifier);
        sounderPort = dialog.findChild<QPushButton*>(QStringLiteral("port0"))->hasFocus();
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        linkPort = dialog.findChild<QPushButton*>(QStringLiteral("port3"))->hasFocus();
        testsupport::saveScreenshot(dialog, QStringLiteral("fathomix_system_settings_zh"));
        dialog.reject();
    });
    ASSERT_TRUE(fathomix.run(kSystemSettings));
    EXPECT_TRUE(titles.contains(QStringLiteral("测深仪(&E)"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Kestrova(&M)"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sounderPort);
    EXPECT_TRUE(linkPort);
}

TEST(FathomixWindow, ARefusedSettingIsNamedInTheProgramsLanguage)
{
    struct Case {
        int language;
        const char* timerRefusal;
    };
    for (const Case& c : {Case{kLanguageChinese, "无法使用该定时打标间隔。"}, Case{kLanguageEnglish, "This mark timer cannot be used."}}) {
        ComposedFathomix fathomix(ComposedFathomix::inLanguage(c.language));
        ASSERT_TRUE(fathomix.ok());
        ModalWindows modals;
        answerLater<CSystemSetDlg>(modals, [](CSystemSetDlg& dialog) {
            dialog.MarkCombo()->setCurrentIndex(2);
            dialog.TimerEdit()->setText(QStringLiteral("0"));
            dialog.OnOK(); // refused: the box is dismissed and the dialog stays
            dialog.reject();
        });
        ASSERT_TRUE(fathomix.run(kSystemSettings));
        ASSERT_EQ(modals.boxTexts().size(), 1);
        EXPECT_EQ(modals.boxTexts()[0], QString::fromUtf8(c.timerRefusal));
        if (c.language == kLanguageChinese) {
            EXPECT_FALSE(modals.boxTexts()[0].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
        }
        fathomix.frame().CloseWithoutAsking();
    }
}

TEST(FathomixWindow, ANewRecordingEntersTheRecentFileList)
{
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path file = fathomix.folders().data() / "day1.pl1";
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(cmd::New));
    EXPECT_EQ(fathomix.doc().PathName(), file);
    // The sounder's parameter log goes beside the recording.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".txt"));
    ASSERT_FALSE(ReadRecentFiles().empty());
    EXPECT_EQ(ReadRecentFiles().front(), file.string());
}

// What the sounder modules need from the program is set by its own start-up: the palette the
// columns are drawn with, the settings files beside the program, the port dialog of the system
// settings and the calibration of the survey settings.
TEST(FathomixWindow, TheStartUpSetsWhatTheModulesNeed)
{
    ComposedFathomix::Start start;
    start.settingsFiles = {{"Beta.ini", ""}};
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    EXPECT_EQ(ColorControl(), &fathomix.doc().Colors());
    // An empty Beta.ini turns the terminal view on.
    ASSERT_TRUE(fathomix.run(cmd::TerminalView));
    EXPECT_EQ(fathomix.frame().ActiveViewId(), 102);

    ModalWindows modals;
    answerLater<CSystemSetDlg>(modals, [](CSystemSetDlg& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("port1"))->click();
        dialog.reject();
    });
    ASSERT_TRUE(fathomix.run(cmd::SystemSettings));
    answerLater<CSurveySetDlg>(modals, [](CSurveySetDlg& dialog) {
        dialog.OnCalibration();
        dialog.reject();
    });
    ASSERT_TRUE(fathomix.run(cmd::SurveySettings));
    QStringList classes;
    for (const ModalWindows::Seen& seen : modals.seen)
        classes << seen.className;
    EXPECT_EQ(classes, (QStringList{QStringLiteral("sounder::CSystemSetDlg"), QStringLiteral("sounder::CSerialSetDlg"),
                                    QStringLiteral("sounder::CSurveySetDlg"),
                                    QStringLiteral("sounder::CCalculateSoundspeedDlg")}));
}

// A sounder port that cannot be opened at start is named, with the reason, in the program's
// language.
TEST(FathomixWindow, AMissingSounderPortIsToldInTheProgramsLanguage)
{
    struct Case {
        int language;
        const char* reason;
    };
    for (const Case& c : {Case{kLanguageEnglish, ": the port does not exist"}, Case{kLanguageChinese, ": 串口不存在"}}) {
        platform::SerialPortMap::instance().setPath(78, "/nonexistent/fathomix-sounder");
        ComposedFathomix::Start start = ComposedFathomix::inLanguage(c.language);
        start.sounderCom = 78;
        ModalWindows modals;
        ComposedFathomix fathomix(start);
        ASSERT_TRUE(fathomix.ok());
        EXPECT_TRUE(testsupport::waitFor([&] { return !modals.boxTexts().isEmpty(); }));
        EXPECT_EQ(modals.boxTexts().value(0), QStringLiteral("COM78 (/nonexistent/fathomix-sounder)") + QString::fromUtf8(c.reason));
        fathomix.frame().CloseWithoutAsking();
        platform::SerialPortMap::instance().clear(78);
    }
}

} // namespace
