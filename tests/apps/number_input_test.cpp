// Numbers a crew types into the program main() builds, and numbers its project files hold: a field
// is a number only when the whole field is one finite number within the field's range. What is not
// is refused with a message naming the field (or the file and its key), and nothing is stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/ui/input_const_depth.h"
#include "acquisition/ui/multichn_config_dlg.h"
#include "acquisition/ui/small_settings_dlgs.h"
#include "acquisition/ui/sounder_settings_dlg.h"
#include "composed_kestrova.h"
#include "coordtools/ui/coord_par_setup.h"
#include "devices/device_tables.h"
#include "platform/ui/number_field.h"
#include "project/project_session.h"
#include "project/ui/new_wizard_collect_dlg.h"
#include "project/ui/new_wizard_proj_dlg.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/program_settings.h"

namespace {

using namespace shell::cmd;

namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using testsupport::waitFor;

// What a person may type that is no number a field can hold.
const char* const kNotNumbers[] = {"inf", "nan", "1e400", "1,5", "12abc", "１１４"};

// Built from the constant kNumberMessage instead of a copy of its words, so the expectation
// follows when the message is reworded.
const QString kNotANumber = QString::fromUtf8(kNumberMessage);

// The full text a refusal box must show for a field. Tests compare it with whole box texts, so a
// message that names another field doesn't count.
QString named(const char* field, const QString& message) { return NamedRefusal(QString::fromUtf8(field), message); }

// The bounds are passed as text, so they must be spelt as the message shows them: "-360", not
// "-360.0". Both placeholders are filled by one arg call.
QString rangeMessage(const char* min, const char* max)
{
    return QString::fromUtf8(kNumberRangeMessage).arg(QLatin1String(min), QLatin1String(max));
}

std::string fileText(const fs::path& path)
{
    // Binary, so the "\r\n" line ends that the tests search for arrive untranslated. A file that
    // can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Follows whichever project is open now. A test that needs an earlier project's file must keep the
// path before it creates or opens another.
fs::path settingsFile(const ComposedKestrova& k)
{
    return k.frame().m_szProjectFolder / k.frame().m_szProjectFileName;
}

// Sits in the same folder as the settings file, its name derived from that file's name; like
// settingsFile it changes with the open project.
fs::path coordParFile(const ComposedKestrova& k)
{
    return k.frame().m_szProjectFolder / project::CoordParFileName(k.frame().m_szProjectFileName);
}

// Counts entries equal to the whole text, not entries that merely contain it.
int countOf(const QStringList& texts, const QString& text) { return int(texts.count(text)); }

// A project recorded with the given sounder (its settings file says so), made and opened again, as
// a crew opens an older project; false when it did not open.
bool openWithSounder(ComposedKestrova& k, ModalWindows& modals, const QString& name, int sounderType);

// The next "打开工程" chooses the project of that name from the recent list.
void openNamed(ModalWindows& modals, const QString& name)
{
    // Only queues the choice; it takes effect when a later command opens the dialog. The row loop
    // doesn't stop at a match, so the last row holding the name wins, and a name must be specific
    // enough to fit one project.
    modals.answerDialog<project::ui::CNewOpenDlg>([name](project::ui::CNewOpenDlg& dlg) {
        auto* list = projecttest::child<QListWidget>(dlg, "projectList");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().contains(name))
                list->setCurrentRow(row);
        projecttest::click(dlg, "ok");
    });
}

bool openWithSounder(ComposedKestrova& k, ModalWindows& modals, const QString& name, int sounderType)
{
    if (!k.createProject(modals, name))
        return false;
    // Kept now, because after the next createProject settingsFile names the other project.
    const fs::path file = settingsFile(k);
    // The second project takes over as the open one, so the first can be edited on disk and has to
    // be read again from its file.
    if (!k.createProject(modals, name + QStringLiteral("-other")))
        return false;
    std::string text = fileText(file);
    // 13 is the length of "nSounderType=", so type points at the first digit of the value. The
    // value ends before '\r': "nSounderType=3\r\n" with 12 becomes "nSounderType=12\r\n", the line
    // end intact.
    const std::size_t type = text.find("nSounderType=") + 13;
    text.replace(type, text.find('\r', type) - type, std::to_string(sounderType));
    // The temporary stream is closed at the end of this statement, so the new text is on disk
    // before the project is opened.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // With ".tak" added the name can't match the other project: "channels-other.tak" doesn't
    // contain "channels.tak".
    openNamed(modals, name + QStringLiteral(".tak"));
    // A finished command isn't enough: the open project must be the edited file, and the sounder
    // type must have been read from it.
    return k.run(ID_OPEN_PROJECT) && settingsFile(k) == file &&
           k.frame().m_ProjectSettings.nSounderType == sounderType;
}

// The next "测深仪设置" opens the multi-channel layout with its "多通道设置", then is closed.
void openLayoutFromSounderSettings(ModalWindows& modals)
{
    // The click opens the layout while this answer is still running. The caller must therefore
    // queue the layout's own answer before it runs the command; otherwise the layout is dismissed
    // unanswered.
    modals.answerDialog<acquisition::ui::SounderConfigOther>([](acquisition::ui::SounderConfigOther& dlg) {
        for (QPushButton* button : dlg.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("多通道设置"))
                button->click();
        dlg.reject();
    });
}

TEST(NumberInput, TheWizardRefusesACentralMeridianOrAnIntervalThatIsNoNumberAndWritesTheOneThatIs)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    modals.answerDialog<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dlg) {
        projecttest::type(projecttest::child<QLineEdit>(dlg, "projectName"), QStringLiteral("meridian"));
        projecttest::click(dlg, "ok");
    });
    // Counted inside the wizard's answer and checked after the command. The answer captures them
    // by reference, so they must outlive the command.
    int projectionPageKept = 0;
    int collectPageKept = 0;
    modals.answerDialog<project::ui::CNewWizardDlg>([&](project::ui::CNewWizardDlg& wizard) {
        projecttest::waitFirstTick(wizard);
        projecttest::click(wizard, "page1");
        auto* meridian = projecttest::child<QLineEdit>(*wizard.m_pageProj, "centralMeridian");
        // Each refusal opens a message box on top of the wizard. No queued answer takes it, so
        // ModalWindows records its text and dismisses it, and the loop goes on.
        for (const char* text : kNotNumbers) {
            projecttest::retype(meridian, QString::fromUtf8(text));
            projecttest::click(wizard, "next");
            projectionPageKept += wizard.m_nCurPage == 1 ? 1 : 0;
        }
        // A proper number, but outside -360 to 360, so it must bring the range message and not the
        // one for text that is no number.
        projecttest::retype(meridian, QStringLiteral("400"));
        projecttest::click(wizard, "next");
        projectionPageKept += wizard.m_nCurPage == 1 ? 1 : 0;
        projecttest::retype(meridian, QStringLiteral("114"));
        projecttest::click(wizard, "next");
        EXPECT_EQ(wizard.m_nCurPage, 2);

        projecttest::click(wizard, "page4");
        auto* distance = projecttest::child<QLineEdit>(*wizard.m_pageCollect, "distance");
        for (const char* text : kNotNumbers) {
            projecttest::retype(distance, QString::fromUtf8(text));
            projecttest::click(wizard, "ok");
            // Visibility is checked as well as the page, since an accepted OK would close the
            // wizard without changing the page number.
            collectPageKept += wizard.isVisible() && wizard.m_nCurPage == 4 ? 1 : 0;
        }
        testsupport::saveScreenshot(wizard, QStringLiteral("wizard-distance-refused"));
        projecttest::retype(distance, QStringLiteral("2.5"));
        projecttest::click(wizard, "ok");
    });
    ASSERT_TRUE(k.run(project::ID_NEW_PROJECT));
    ASSERT_TRUE(k.frame().IsProjectOpen());

    // Six texts that are no numbers plus the 400 out of range make seven refusals here; the
    // interval was tried with the six texts alone.
    EXPECT_EQ(projectionPageKept, 7);
    EXPECT_EQ(collectPageKept, 6);
    const QStringList boxes = modals.boxTexts();
    EXPECT_EQ(countOf(boxes, named("中央子午线", kNotANumber)), 6) << boxes.join('|').toStdString();
    EXPECT_EQ(countOf(boxes, named("中央子午线", rangeMessage("-360", "360"))), 1) << boxes.join('|').toStdString();
    EXPECT_EQ(countOf(boxes, named("距离间隔", kNotANumber)), 6) << boxes.join('|').toStdString();

    // What was finally typed is what the project holds, in both its files.
    EXPECT_NE(fileText(coordParFile(k)).find("dTCenter=114.00000000\r\n"), std::string::npos);
    // 2.5 is written with three decimals and the meridian with eight, so the search covers the
    // stored format as well as the value.
    EXPECT_NE(fileText(settingsFile(k)).find("GPS1Dis=2.500\r\n"), std::string::npos);
}

TEST(NumberInput, TheCoordinateSystemDialogKeepsTheProjectsGridWhenACentralMeridianIsNoNumber)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("grid")));
    // File and memory are both noted, since a refused value could reach one without the other.
    const std::string before = fileText(coordParFile(k));
    const double meridianBefore = k.frame().m_ConvertPar.dTCenter;

    int keptOpen = 0;
    modals.answerDialog<coordtools::ui::CCoordParSetup>([&](coordtools::ui::CCoordParSetup& dlg) {
        auto* meridian = projecttest::child<QLineEdit>(dlg, "centralMeridian");
        for (const char* text : kNotNumbers) {
            meridian->setText(QString::fromUtf8(text));
            dlg.accept();
            // A dialog's result stays Rejected until an accept gets through, so this counts the
            // accepts that were refused.
            keptOpen += dlg.result() != QDialog::Accepted ? 1 : 0;
        }
        testsupport::saveScreenshot(dlg, QStringLiteral("coord-setup-refused"));
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_COORD_SYSTEM_SETUP));
    EXPECT_EQ(keptOpen, 6);
    EXPECT_EQ(countOf(modals.boxTexts(), named("中央子午线", kNotANumber)), 6) << modals.boxTexts().join('|').toStdString();
    // Exact comparison of doubles is right here: the value must be untouched, not computed again
    // to nearly the same.
    EXPECT_EQ(k.frame().m_ConvertPar.dTCenter, meridianBefore);
    EXPECT_EQ(fileText(coordParFile(k)), before);
}

TEST(NumberInput, TheMultichannelLayoutStoresOnlyNumbers)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(openWithSounder(k, modals, QStringLiteral("channels"), kSounderBraxeMultiChannel));
    ASSERT_EQ(k.frame().m_ProjectSettings.nSounderType, kSounderBraxeMultiChannel);
    // A copy, not a reference: the layout is compared later with the live settings, which would
    // otherwise be compared with themselves.
    const project::MultiChnConfig layoutBefore = k.frame().m_ProjectSettings.MultiChn;
    const std::string settingsBefore = fileText(settingsFile(k));

    int layoutKeptOpen = 0;
    openLayoutFromSounderSettings(modals);
    modals.answerDialog<acquisition::ui::CMultiChnConFigDlg>([&](acquisition::ui::CMultiChnConFigDlg& dlg) {
        if (dlg.ShownCount() == 0) { // a layout of no channel yet: one is chosen
            dlg.countList()->setCurrentIndex(0);
            // Qt sends activated for a user's choice, not for setCurrentIndex, so the signal is
            // emitted by hand to make the dialog react.
            emit dlg.countList()->activated(0);
        }
        for (const char* text : kNotNumbers) {
            // Slots count from 0 while the message counts channels from 1, so slot 0 is refused as
            // "通道1横向偏移".
            dlg.lateralEdit(0)->setText(QString::fromUtf8(text));
            dlg.accept();
            layoutKeptOpen += dlg.result() != QDialog::Accepted ? 1 : 0;
        }
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_SOUNDER_SETUP));
    EXPECT_EQ(layoutKeptOpen, 6);
    EXPECT_EQ(countOf(modals.boxTexts(), named("通道1横向偏移", kNotANumber)), 6) << modals.boxTexts().join('|').toStdString();
    const project::MultiChnConfig& layout = k.frame().m_ProjectSettings.MultiChn;
    // Asserted before the loop, which indexes both lists by the same i.
    ASSERT_EQ(layout.Channels.size(), layoutBefore.Channels.size());
    for (std::size_t i = 0; i < layout.Channels.size(); ++i)
        EXPECT_EQ(layout.Channels[i].levelOffset, layoutBefore.Channels[i].levelOffset);
    EXPECT_EQ(fileText(settingsFile(k)), settingsBefore);

}

// The layout shows each channel's offsets to the centimetre, and the channel count as the sounder's
// mask set it, not to be changed there.
TEST(NumberInput, TheMultichannelLayoutShowsOffsetsToTheCentimetreAndTheSoundersCount)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(openWithSounder(k, modals, QStringLiteral("layout"), kSounderBraxeMultiChannel));
    // A reference into the live settings: the two channels set below are what the dialog shows,
    // without a detour through the project file.
    project::MultiChnConfig& layout = k.frame().m_ProjectSettings.MultiChn;
    layout.Channels.clear();
    layout.SetChannelOffset(1, 0.5, -1.0, 0x00FF00);
    // 1.256 tells rounding from cutting off: two decimals must give 1.26, where truncation would
    // give 1.25.
    layout.SetChannelOffset(2, 1.256, 2.0, 0x0000FF);
    QStringList shown;
    bool countFixed = false;
    openLayoutFromSounderSettings(modals);
    modals.answerDialog<acquisition::ui::CMultiChnConFigDlg>([&](acquisition::ui::CMultiChnConFigDlg& dlg) {
        for (int slot = 0; slot < dlg.ShownCount(); ++slot)
            shown << dlg.lateralEdit(slot)->text() << dlg.longitudinalEdit(slot)->text();
        // The count must be both locked and equal to the two channels set above.
        countFixed = !dlg.countList()->isEnabled() && dlg.countList()->currentText() == QStringLiteral("2");
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_SOUNDER_SETUP));
    EXPECT_EQ(shown, (QStringList{"0.50", "-1.00", "1.26", "2.00"}));
    EXPECT_TRUE(countFixed);
}

TEST(NumberInput, TheConstantDepthOfTheDualFrequencyToolIsANumberOrTold)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(openWithSounder(k, modals, QStringLiteral("dual"), kSounderBraxeDual));
    int depthKeptOpen = 0;
    modals.answerDialog<acquisition::ui::CInputConstDepth>([&](acquisition::ui::CInputConstDepth& dlg) {
        auto* edit = dlg.findChild<QLineEdit*>();
        // 1e400 exceeds the largest double, about 1.8e308, so it isn't finite. 5000 is a number
        // but beyond 1000, which gives six refusals of one kind and one of the other.
        for (const char* text : {"inf", "nan", "1e400", "1,5", "12abc", "１", "5000"}) {
            edit->setText(QString::fromUtf8(text));
            dlg.accept();
            depthKeptOpen += dlg.result() != QDialog::Accepted ? 1 : 0;
        }
        testsupport::saveScreenshot(dlg, QStringLiteral("const-depth-refused"));
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_DUAL_FREQ_OPTIMIZE));
    EXPECT_EQ(depthKeptOpen, 7);
    const QStringList boxes = modals.boxTexts();
    EXPECT_EQ(countOf(boxes, named("请输入双频水深常值(米)", kNotANumber)), 6) << boxes.join('|').toStdString();
    EXPECT_EQ(countOf(boxes, named("请输入双频水深常值(米)", rangeMessage("-1000", "1000"))), 1);
}

// A program settings file whose depth font size no font can have: "系统设置" shows it, refuses it on
// OK by the field's name with the dialog open, and takes a size chosen from the list.
TEST(NumberInput, TheSystemSetupTakesOnlyAFontSizeInRange)
{
    // Made before the program so that the settings file is already in its folder at start-up.
    auto folders = std::make_shared<testsupport::PrivateFolders>();
    {
        // The inner block closes the stream, so the line is written out before the program reads
        // it.
        std::ofstream settings(folders->config() / shell::kProgramSettingsFileName, std::ios::binary);
        settings << "[ldeepFontSize]2000000000\r\n";
    }
    ComposedKestrova k(folders);
    ASSERT_TRUE(k.ok());
    // Start-up loads the size as it stands, which leaves the refusal to the dialog. The number
    // still fits a signed 32-bit integer.
    ASSERT_EQ(k.frame().m_ldeepFontSize, 2000000000);
    ModalWindows modals;
    bool keptOpen = false;
    modals.answerDialog<acquisition::ui::CSystemSet>([&](acquisition::ui::CSystemSet& dlg) {
        // accept is virtual, so the call through QDialog reaches the dialog's override whatever
        // access the derived class gives it.
        QDialog& base = dlg; // OK runs the dialog's own checks
        base.accept();
        keptOpen = dlg.result() != QDialog::Accepted && dlg.isVisible();
        dlg.fontSizeList()->setCurrentText(QStringLiteral("30"));
        base.accept();
    });
    ASSERT_TRUE(k.run(ID_SYSTEM_SETUP));
    EXPECT_TRUE(keptOpen);
    // Exactly one box: the first OK was refused, and the second, with 30 inside 1 to 200, raised
    // nothing.
    EXPECT_EQ(countOf(modals.boxTexts(), named("字体大小", rangeMessage("1", "200"))), 1)
        << modals.boxTexts().join('|').toStdString();
    EXPECT_EQ(k.frame().m_ldeepFontSize, 30);
}

TEST(NumberInput, AProjectWhoseFilesHoldNoUsableNumberOrLostTheirTailIsToldByNameAndNotOpened)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("damaged")));
    // Both paths and both texts are taken while this project is open; afterwards "sound" is the
    // open one and must survive every failed opening.
    const fs::path tak = settingsFile(k);
    const fs::path apr = coordParFile(k);
    const std::string takText = fileText(tak);
    const std::string aprText = fileText(apr);
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("sound")));
    const fs::path sound = settingsFile(k);
    ASSERT_TRUE(waitFor([&] { return k.chartIdle(); }));

    std::string infinite = aprText;
    // 9 is the length of "dTCenter=", so only the value up to '\r' is replaced and the rest of the
    // file stays valid.
    const std::size_t meridian = infinite.find("dTCenter=") + 9;
    infinite.replace(meridian, infinite.find('\r', meridian) - meridian, "inf");
    const struct {
        fs::path file;
        std::string bytes;
        const char* named;
    } cases[] = {{apr, infinite, "[ProjectPar] dTCenter=inf"},
                 {tak, takText.substr(0, takText.size() / 3), ""},
                 {tak, takText.substr(0, takText.find("[GPSPotNum]")), "[GPSPotNum] GPS1PotNum"}};
    // Both files are rewritten for each case, one damaged and the other whole, so damage from the
    // case before can't cause the refusal.
    for (const auto& c : cases) {
        for (const auto& [path, text] : {std::pair{tak, takText}, std::pair{apr, aprText}}) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << (path == c.file ? c.bytes : text);
        }
        openNamed(modals, QStringLiteral("damaged"));
        // boxTexts grows over the whole test, so the count before the command marks where this
        // case's messages begin.
        const int boxesBefore = int(modals.boxTexts().size());
        // True here means the command was run, not that the project opened; which project is open
        // is checked below.
        ASSERT_TRUE(k.run(ID_OPEN_PROJECT));
        const QStringList boxes = modals.boxTexts().mid(boxesBefore);
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        // The message is built in lines: the general failure, then the full path of the damaged
        // file, then the detail. The newline after the path ensures that the whole path was
        // matched.
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(project::kReadProjectFailedMessage.data()) + QLatin1Char('\n') +
                                        QString::fromStdString(c.file.string()) + QLatin1Char('\n')))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(c.named))) << boxes[0].toStdString();
        EXPECT_EQ(settingsFile(k), sound) << "the project open before stays open";
        EXPECT_EQ(fileText(c.file), c.bytes) << "the damaged file is left for recovery";
    }
}

} // namespace
