// The image button, the message box and screenshots of the frame in both languages.
#include <gtest/gtest.h>

#include <QPushButton>

#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "sounder/string_table.h"

#include "fixture.h"
#include "screenshot.h"
#include "sounder/fathomix_doc.h"
#include "sounder/language.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/pulse_pic_box.h"
#include "sounder/ui/main_frame.h"
#include "sounder/ui/skin.h"
#include "test_support.h"

using namespace sounder;

namespace {

TEST(TraButton, StripsAreCutIntoTheFramesThatFit)
{
    // Frames are cut from the left for as long as a whole one fits. Four of 82 pixels need 328,
    // three of 100 need 300, and a fourth of 100 would need 400, which the strip does not have.
    CTraButton four;
    four.LoadImages(strips::Button, 82, 0);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(four.Frame(s).size(), QSize(82, 30)) << s;

    CTraButton three;
    three.LoadImages(strips::Button, 100, 0);
    EXPECT_EQ(three.Frame(0).size(), QSize(100, 30));
    EXPECT_FALSE(three.Frame(2).isNull());
    EXPECT_TRUE(three.Frame(3).isNull());

    // An unknown strip number is no error: the button is left with null frames.
    CTraButton missing;
    missing.LoadImages(999, 10, 0);
    EXPECT_TRUE(missing.Frame(0).isNull());

    // Premultiplied with truncation: each colour becomes channel * alpha / 255.
    const QImage strip = SkinStrip(strips::Close);
    CTraButton close;
    close.LoadImages(strips::Close, 27, 0);
    const QImage& frame = close.Frame(0);
    for (int y = 0; y < 27; ++y) {
        for (int x = 0; x < 27; ++x) {
            const QRgb in = strip.pixel(x, y);
            // The stored 32-bit value is read straight from the scan line. Truncation matters: a
            // channel of 201 at alpha 128 gives 25728 / 255 = 100, where rounding would give 101.
            const QRgb out = reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x];
            // A fatal check, so a wrong conversion stops at the first pixel instead of reporting
            // up to 729 of them.
            ASSERT_EQ(qRed(out), qRed(in) * qAlpha(in) / 255);
            ASSERT_EQ(qAlpha(out), qAlpha(in));
        }
    }
}

TEST(TraButton, StateFollowsTheMouse)
{
    QWidget parent;
    parent.resize(200, 100);
    CTraButton button(QStringLiteral("OK"), &parent);
    button.setGeometry(10, 10, 82, 30);
    parent.show();
    // The states seen here are 0 at rest, 2 while pressed and 3 when disabled. The button is
    // released before it is disabled, so 3 cannot be a leftover of the press.
    EXPECT_EQ(button.State(), 0);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.State(), 2);
    QTest::mouseRelease(&button, Qt::LeftButton);
    button.setEnabled(false);
    EXPECT_EQ(button.State(), 3);
}

TEST(MessageBox, LinesAndAnswers)
{
    const QFontMetrics metrics(QFont(QStringLiteral("宋体"), 10));
    EXPECT_EQ(CountMessageLines(QStringLiteral("a\nb\nc\nd"), metrics, 194), 4);
    const QString wide = QString(200, QLatin1Char('W'));
    // The text has no blanks, so it can only be broken inside the word. Half the width is rounded
    // up, because with an odd width two lines rounded down would be one pixel short and a third
    // would be needed.
    const int width = metrics.horizontalAdvance(wide);
    EXPECT_EQ(CountMessageLines(wide, metrics, (width + 1) / 2), 2);
    // Empty text still takes one line.
    EXPECT_EQ(CountMessageLines(QString(), metrics, 194), 1);

    // While this object lives, message boxes are recorded in it instead of waiting for a user, and
    // its answer field decides what AskQuestion returns.
    testsupport::ProgramFolders folders;
    ShowMessage(QStringLiteral("The check of pulse message\n(Binary) length error!"), MB_KIND_ERROR, "error");
    ASSERT_EQ(folders.boxes.size(), 1u);
    EXPECT_EQ(folders.boxes[0].caption, QStringLiteral("TLQ-410"));
    EXPECT_EQ(folders.boxes[0].kind, MB_KIND_ERROR);
    EXPECT_FALSE(folders.boxes[0].yesNo);
    folders.answer = 0;
    EXPECT_FALSE(AskQuestion(QStringLiteral("?")));
}

TEST(MessageBox, RealBoxAnswersEscAndEnter)
{
    ApplyLanguage(kLanguageEnglish);
    for (auto [key, expected] : {std::pair{Qt::Key_Escape, 0}, std::pair{Qt::Key_Return, 1}}) {
        CMyMessageBox box;
        box.SetMessageText(QStringLiteral("Question"));
        box.SetCaption(QStringLiteral("information"));
        box.SetYesNo();
        // DoModal does not return until the box is answered, so the key press has to be queued
        // first. The init capture is there because C++17 does not let a lambda capture a
        // structured binding directly.
        QTimer::singleShot(50, [&box, key = key] { QTest::keyClick(&box, key); });
        EXPECT_EQ(box.DoModal(), expected);
    }
}

// The question and its buttons speak one language, also when the language follows the system's.
TEST(MessageBox, ButtonsSpeakTheLanguageOfTheTexts)
{
    const struct {
        int language;
        bool chineseStrings;
        const char* yes;
    } cases[] = {{kLanguageEnglish, false, "YES"}, {kLanguageChinese, true, "确定"}, {kLanguageAuto, false, "YES"},
                 {kLanguageAuto, true, "确定"}};
    for (const auto& c : cases) {
        ApplyLanguage(c.language);
        // This has to follow ApplyLanguage, so that the row's own choice is the one in force when
        // the box is built.
        SetChineseStrings(c.chineseStrings); // what "auto" made of the system's language
        CMyMessageBox box(QString::fromStdString(LoadString(ids::RestartQuestion)));
        box.SetYesNo();
        // Prepare builds the buttons without showing the box, so their texts can be read without a
        // modal loop.
        box.Prepare();
        QStringList buttons;
        for (const QPushButton* b : box.findChildren<QPushButton*>())
            buttons << b->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.yes))) << c.language << " " << buttons.join(',').toStdString();
    }
    // The language belongs to the whole process, so English is put back for the tests that follow.
    ApplyLanguage(kLanguageEnglish);
}

// Screenshots for the eye, in build/screenshots.
class Screenshots : public ::testing::TestWithParam<int> {};

TEST_P(Screenshots, MainFrameAndMessageBox)
{
    // Declared first so that the folders exist before the document is made and outlive both it and
    // the frame.
    testsupport::ProgramFolders folders;
    const int language = GetParam();
    ApplyLanguage(language);
    const QString suffix = language == kLanguageEnglish ? QStringLiteral("en") : QStringLiteral("zh");
    // An empty file name means that the picture could not be saved, which the callers treat as a
    // fatal failure.
    auto shoot = [&](QWidget& widget, const QString& name) {
        return !testsupport::saveScreenshot(widget, name + QLatin1Char('_') + suffix).isEmpty();
    };

    CFathomixDoc doc;
    CMainFrame frame(doc);
    frame.resize(1024, 700);
    frame.show();
    frame.View()->OnInitialUpdate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(shoot(frame, QStringLiteral("fathomix_frame")));
    frame.ShowFileBar();
    frame.ControlBar()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(shoot(frame, QStringLiteral("fathomix_frame_bars")));

    // Replaying a small file: the replay buttons replace the control buttons.
    const auto file = folders.root / "shot.pl1";
    {
        // The store lives in its own block so that it is closed before the document opens the same
        // file for replay.
        CLargeFileMapping<CESPulse> store;
        store.Open(file, true);
        // A surface band and a bottom that slopes down, strongest in its middle.
        for (int i = 0; i < 300; ++i) {
            // Entry 0 holds the bottom. From entry 1 on, each pair is a position and its strength,
            // and a band ends with an entry that has a position only. Here the surface takes
            // entries 1 to 10 and ends at 11; the bottom takes 12 to 51 and ends at 52.
            CESPulse r;
            r.setKind(CESPulse::kPulse);
            const int bottom = 1800 + 6 * i;
            r.setFirst(0, std::uint16_t(bottom));
            int k = 1;
            for (int cm = 50; cm < 150; cm += 10, ++k) {
                r.setFirst(k, std::uint16_t(cm));
                r.setSecond(k, std::uint16_t(90 - (cm - 50) / 2));
            }
            r.setFirst(k++, 150);
            for (int step = 0; step < 40; ++step, ++k) {
                r.setFirst(k, std::uint16_t(bottom + 8 * step));
                // Strength is 64 at the bottom line, peaks at 96 eight steps below it and then
                // falls by 4 a step. The floor of 6 also keeps the value from going negative: step
                // 39 would give -28, which wraps round to 65508 in 16 bits.
                r.setSecond(k, std::uint16_t(std::max(6, 96 - std::abs(step - 8) * 4)));
            }
            r.setFirst(k, std::uint16_t(bottom + 320));
            store.Append(r);
        }
    }
    ASSERT_TRUE(doc.OpenForReplay(file));
    // Replay is started through the frame's command message, the route a menu or button command
    // takes. Waiting for 250 of the 300 columns leaves the picture well filled without depending
    // on how the replay ends.
    platform::sendMessage(frame.hwnd(), WM_COMMAND, cmd::Replay, 0);
    // The replay's timer paces the columns: on a machine loaded on every core they come slower.
    ASSERT_TRUE(testsupport::waitFor([&] { return frame.View()->Echogram()->Columns() >= 250; }, 50000));
    ASSERT_TRUE(shoot(frame, QStringLiteral("fathomix_frame_replay")));
    platform::sendMessage(frame.hwnd(), WM_COMMAND, cmd::EndReplay, 0);

    CMyMessageBox box;
    box.SetMessageText(QString::fromStdString(LoadString(ids::RestartQuestion)));
    box.SetCaption(QStringLiteral("information"));
    box.SetIconKind(MB_KIND_QUESTION);
    box.SetYesNo();
    box.Prepare();
    box.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(shoot(box, QStringLiteral("fathomix_message_box")));
}

INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, ::testing::Values(kLanguageEnglish, kLanguageChinese));

} // namespace
