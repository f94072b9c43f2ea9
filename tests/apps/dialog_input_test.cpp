// What a crew types into the program main() builds, and what the program does with it: numbers no
// chart or record can hold are refused in the layout, recording and offset dialogs; texts the GBK
// files cannot hold are refused where they are typed; a settings file that cannot be written is
// told; a project whose settings file is damaged is not opened on the defaults.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/ui/offset_set_dlg.h"
#include "acquisition/ui/record_settings_dlg.h"
#include "acquisition/ui/sounder_settings_dlg.h"
#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "coordtools/library_text.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "devices/fixbox_command.h"
#include "devices/ui/instrument_sheet.h"
#include "planning/ui/plan_layout_dlgs.h"
#include "planning/ui/wiring_dlg.h"
#include "project/project_session.h"
#include "screenshot.h"
#include "platform/ui/number_field.h"
#include "shell/command_ids.h"

namespace {

using namespace shell::cmd;

namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using testsupport::waitFor;

const QString kNotANumber = QString::fromUtf8(kNumberMessage);

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path settingsFile(const ComposedKestrova& k)
{
    return k.frame().m_szProjectFolder / k.frame().m_szProjectFileName;
}

int countOf(const QStringList& texts, const QString& text)
{
    return int(texts.count(text));
}

TEST(DialogInput, LayoutDialogsRefuseNumbersNoChartCanDraw)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("layouts")));
    const std::shared_ptr<chart::CLayer> layer = chart::ui::CGraphView::FindIn(k.frame())->Layer(0);
    ASSERT_TRUE(layer);

    // The fan's radii, as typed: each refused at its field, the dialog left open.
    bool fanStayedOpen = true;
    modals.answerDialog<planning::ui::CPlanArcDesign>([&](planning::ui::CPlanArcDesign& dlg) {
        for (QLineEdit* edit : {dlg.m_editInner, dlg.m_editOuter}) {
            edit->setText(QStringLiteral("inf"));
            dlg.accept();
            fanStayedOpen = fanStayedOpen && dlg.result() != QDialog::Accepted;
            edit->setText(QStringLiteral("100"));
        }
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_LAYOUT_FAN));
    EXPECT_TRUE(fanStayedOpen);

    // The perpendicular layout's offsets and the channel's widths, on a typed base line.
    const struct {
        int menu;
        std::size_t field;
        const char* text;
    } cases[] = {{ID_LAYOUT_PERPENDICULAR, 0, "inf"}, {ID_LAYOUT_PERPENDICULAR, 1, "nan"},
                 {ID_LAYOUT_CHANNEL, 0, "1e400"},     {ID_LAYOUT_CHANNEL, 1, "-inf"}};
    for (const auto& c : cases) {
        bool stayedOpen = false;
        modals.answer([&](QWidget& w) {
            auto* dlg = dynamic_cast<planning::ui::CWiringDlg*>(&w);
            if (!dlg)
                return false;
            for (const chart::XY& p : {chart::XY{"A", 0, 0, 0}, chart::XY{"B", 100, 0, 0}}) {
                dlg->SetEditor(p);
                dlg->OnAdd();
            }
            dlg->NumberEdit(c.field)->setText(QString::fromLatin1(c.text));
            dlg->OnOK();
            stayedOpen = dlg->result() != QDialog::Accepted;
            dlg->reject();
            return true;
        });
        ASSERT_TRUE(k.run(c.menu)) << c.menu;
        EXPECT_TRUE(stayedOpen) << c.menu << " " << c.text;
    }
    // Each refusal names its field.
    EXPECT_EQ(modals.boxTexts(),
              (QStringList{QStringLiteral("内弧半径：") + kNotANumber, QStringLiteral("外弧半径：") + kNotANumber,
                           QStringLiteral("左偏距：") + kNotANumber,
                           QStringLiteral("右偏距：") + kNotANumber, QStringLiteral("航道宽：") + kNotANumber,
                           QStringLiteral("测量宽：") + kNotANumber}));
    EXPECT_TRUE(layer->m_lines.m_lines.empty());
    EXPECT_TRUE(layer->m_plines.m_plines.empty());
}

TEST(DialogInput, RecordingDistancesAndOffsetsAreFiniteOrRefused)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("records")));
    const project::ProjectSettings before = k.frame().m_ProjectSettings;

    for (const char* text : {"nan", "inf", "1e400", "-1"}) {
        modals.answerDialog<acquisition::ui::CDataSaveSetDlg>([text](acquisition::ui::CDataSaveSetDlg& dlg) {
            // The GPS1 group's time, then its distance.
            dlg.findChildren<QLineEdit*>().at(1)->setText(QString::fromLatin1(text));
            dlg.accept();
            if (dlg.result() != QDialog::Accepted)
                dlg.reject();
        });
        ASSERT_TRUE(k.run(ID_DATA_SAVE));
        modals.answerDialog<acquisition::ui::COffsetSetDlg>([text](acquisition::ui::COffsetSetDlg& dlg) {
            dlg.valueEdit(0, 0)->setText(QString::fromLatin1(text));
            dlg.accept();
            if (dlg.result() != QDialog::Accepted)
                dlg.reject();
        });
        ASSERT_TRUE(k.run(ID_OFFSETS));
    }
    const project::ProjectSettings& s = k.frame().m_ProjectSettings;
    EXPECT_EQ(s.SaveConfig.GPS1Dis, before.SaveConfig.GPS1Dis);
    // "-1" is a number, but no distance: refused as out of range, as "1e400" is; an offset of -1 m is
    // a real one and is taken.
    EXPECT_EQ(s.GPS1Offsetx, -1.0);
    EXPECT_EQ(modals.boxTexts().size(), 7) << modals.boxTexts().join('|').toStdString();

    // A distance that is one is taken and stored.
    modals.answerDialog<acquisition::ui::CDataSaveSetDlg>([](acquisition::ui::CDataSaveSetDlg& dlg) {
        dlg.findChildren<QLineEdit*>().at(1)->setText(QStringLiteral("2.5"));
        dlg.accept();
    });
    ASSERT_TRUE(k.run(ID_DATA_SAVE));
    EXPECT_EQ(s.SaveConfig.GPS1Dis, 2.5);
    EXPECT_NE(fileText(settingsFile(k)).find("GPS1Dis=2.500\r\n"), std::string::npos);
}

// A draft or a delay beyond its range is refused with the range's bounds and the dialog stays open;
// the value in use stays.
TEST(DialogInput, DraftAndDelayBeyondTheirRangeAreRefusedWithTheBounds)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("ranges")));
    const double delayBefore = k.frame().m_ProjectSettings.dSounderDelay;
    bool draftOpen = false, delayOpen = false;
    modals.answerDialog<acquisition::ui::CDraftSetting>([&draftOpen](acquisition::ui::CDraftSetting& dlg) {
        if (!dlg.showCheck()->isChecked())
            dlg.showCheck()->click();
        dlg.draftEdit()->setText(QStringLiteral("100.5"));
        static_cast<QDialog&>(dlg).accept();
        draftOpen = dlg.result() != QDialog::Accepted;
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_DRAFT_SETUP));
    modals.answerDialog<acquisition::ui::CDelayCorr>([&delayOpen](acquisition::ui::CDelayCorr& dlg) {
        dlg.delayEdit()->setText(QStringLiteral("-1"));
        static_cast<QDialog&>(dlg).accept();
        delayOpen = dlg.result() != QDialog::Accepted;
        dlg.reject();
    });
    ASSERT_TRUE(k.run(ID_DELAY_SETUP));
    EXPECT_TRUE(draftOpen);
    EXPECT_TRUE(delayOpen);
    const QStringList boxes = modals.boxTexts();
    ASSERT_EQ(boxes.size(), 2) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("请输入一个在 0 和 100 之间的数字。"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].endsWith(QStringLiteral("请输入一个在 -0.99 和 0.99 之间的数字。"))) << boxes[1].toStdString();
    EXPECT_EQ(k.frame().m_ProjectSettings.dSounderDelay, delayBefore);
}

TEST(DialogInput, AFixboxCommandEndingInALineBreakStaysHexAndAFailedSettingsWriteIsTold)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("fixbox")));
    const std::string hex = "HEX:24 46 49 58 0D 0A ";

    QString shown;
    bool binaryKept = false;
    modals.answerDialog<CInstrumentSheet>([&](CInstrumentSheet& sheet) {
        auto* page = sheet.findChild<CSurveyFixboxPage1*>();
        const QList<QRadioButton*> radios = page->findChildren<QRadioButton*>();
        auto* edit = page->findChild<QLineEdit*>();
        radios.at(1)->click(); // "二进制"
        edit->setText(QString::fromStdString(hex));
        radios.at(0)->click(); // "ASCII": its form would end the settings line
        shown = edit->text();
        binaryKept = radios.at(1)->isChecked();
        testsupport::saveScreenshot(sheet, QStringLiteral("fixbox_hex_kept"));
        sheet.accept();
    });
    ASSERT_TRUE(k.run(ID_FIXBOX_SETUP));
    EXPECT_EQ(shown.toStdString(), hex);
    EXPECT_TRUE(binaryKept);
    EXPECT_TRUE(modals.sawBoxWith(QString::fromUtf8(kFixboxLineBreakMessage)));
    EXPECT_EQ(k.frame().m_ProjectSettings.szfixcommand, hex);
    EXPECT_NE(fileText(settingsFile(k)).find("szfixcommand=" + hex + "\r\n"), std::string::npos);

    // A command the settings file cannot hold back as typed: the write is refused and told, with the
    // file and the key to mend; the file keeps the last command it could hold.
    modals.answerDialog<CInstrumentSheet>([](CInstrumentSheet& sheet) {
        auto* page = sheet.findChild<CSurveyFixboxPage1*>();
        page->findChildren<QRadioButton*>().at(0)->click();
        page->findChild<QLineEdit*>()->setText(QStringLiteral("$MARK=1"));
        sheet.accept();
    });
    ASSERT_TRUE(k.run(ID_FIXBOX_SETUP));
    const QString told = QString::fromUtf8(project::kRecordFileFailedMessage.data(),
                                           qsizetype(project::kRecordFileFailedMessage.size())) +
                         QString::fromStdString(settingsFile(k).string());
    ASSERT_TRUE(waitFor([&] { return modals.sawBoxWith(told); }));
    EXPECT_TRUE(modals.sawBoxWith(QStringLiteral("szfixcommand")));
    EXPECT_NE(fileText(settingsFile(k)).find("szfixcommand=" + hex + "\r\n"), std::string::npos);
}

TEST(DialogInput, APointNameGbkCannotHoldIsRefusedWhereItIsTyped)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("library")));
    bool editStayedOpen = false;
    modals.answerDialog<coordtools::ui::CCoordLibDlg>([](coordtools::ui::CCoordLibDlg& lib) {
        projecttest::click(lib, "add");
        projecttest::click(lib, "ok");
    });
    modals.answerDialog<coordtools::ui::CPointEditDlg>([&](coordtools::ui::CPointEditDlg& add) {
        // Pasted, as such a name comes: keys cannot type a character outside the basic plane.
        QLineEdit* name = projecttest::child<QLineEdit>(add, "name");
        name->setText(QString::fromUtf8("P\xF0\x9F\x9A\xA2")); // a ship emoji
        projecttest::retype(projecttest::child<QLineEdit>(add, "first"), "10.5");
        projecttest::retype(projecttest::child<QLineEdit>(add, "second"), "20.25");
        projecttest::retype(projecttest::child<QLineEdit>(add, "third"), "1.5");
        add.accept();
        editStayedOpen = add.isVisible();
        name->setText(QString::fromUtf8("P\xC3\x85")); // "Å"
        add.accept();
        name->setText(QStringLiteral("P1"));
        add.accept();
    });
    ASSERT_TRUE(k.run(ID_COORD_LIB));
    EXPECT_TRUE(editStayedOpen);
    const QString refusal = QString::fromUtf8(coordtools::kFieldCharacterText.data(),
                                              qsizetype(coordtools::kFieldCharacterText.size()));
    EXPECT_EQ(countOf(modals.boxTexts(), refusal), 2) << modals.boxTexts().join('|').toStdString();
    std::string library;
    for (const auto& entry : fs::recursive_directory_iterator(k.frame().m_szProjectFolder))
        if (entry.path().extension() == ".lib")
            library += fileText(entry.path());
    EXPECT_NE(library.find("0,P1,10.500,20.250,1.500,"), std::string::npos) << library;
    EXPECT_EQ(library.find('?'), std::string::npos) << library;
}

TEST(DialogInput, AProjectWhoseSettingsFileIsDamagedIsToldAndNotOpened)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("damaged")));
    const fs::path damaged = settingsFile(k);
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("sound")));
    const fs::path sound = settingsFile(k);
    ASSERT_TRUE(waitFor([&] { return k.chartIdle(); }));

    // The first project's settings file is overwritten with bytes that are no text.
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 2654435761u) >> 24);
    {
        std::ofstream out(damaged, std::ios::binary | std::ios::trunc);
        out << noise;
    }

    // Chosen from the recent list, second after the project now open.
    modals.answerDialog<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dlg) {
        projecttest::child<QListWidget>(dlg, "projectList")->setCurrentRow(2);
        projecttest::click(dlg, "ok");
    });
    ASSERT_TRUE(k.run(ID_OPEN_PROJECT));
    const QString told = QString::fromUtf8(project::kReadProjectFailedMessage.data(),
                                           qsizetype(project::kReadProjectFailedMessage.size())) +
                         QLatin1Char('\n') + QString::fromStdString(damaged.string());
    EXPECT_TRUE(modals.sawBoxWith(told)) << modals.boxTexts().join('|').toStdString();
    EXPECT_EQ(settingsFile(k), sound) << "the project open before stays open";
    EXPECT_EQ(fileText(damaged), noise) << "the damaged file is left for recovery";
    EXPECT_TRUE(k.frame().windowTitle().contains(QStringLiteral("sound")));
}

} // namespace
