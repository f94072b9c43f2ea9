// The receiver models of a crew's own, edited on the receiver page of "GPS1设置" in the window a
// crew starts: a model added and deleted, its command lines added, changed and deleted, each kept in
// gps.def.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "composed_kestrova.h"
#include "devices/ui/instrument_sheet.h"
#include "devices/ui/survey_gps_page.h"
#include "devices/ui/survey_port_page.h"
#include "project/instrument_ports.h"
#include "pty_pair.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "test_support.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;

// Reads the bytes in binary mode, so the CR LF pairs of gps.def reach the comparisons as they are
// on disk. A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds a widget at any depth below the page by object name and class together: the right name on
// another class counts as not found. The caller names the class, since no argument carries it.
template <class Widget>
Widget& child(QWidget& page, const char* name)
{
    auto* w = page.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return *w;
}

// A copy of the texts, so a step already noted in Seen does not change when the list is edited
// later.
QStringList itemsOf(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

QStringList itemsOf(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// What the page showed and gps.def held at each step.
struct Seen {
    // Filled by editModels while the sheet is open and checked once it has closed. The start
    // values are ones the checks refuse: with no model counted the test stops at builtin, and
    // editingAfterDelete starts as true though false is expected.
    int builtin = 0;
    QStringList formats;
    std::string added, saved, deleted;
    QStringList lines, linesAfterModify, linesAfterDelete;
    QString hexLineShown;
    bool hexLineChecked = false;
    int modelAfterDelete = -1;
    bool editingAfterDelete = true;
};

// Works through the page's own buttons in one fixed order, each step building on the list and file
// the last one left. It returns void because ASSERT_NE needs that; a failed assertion leaves only
// this function, and the caller still closes the sheet.
void editModels(CSurveyGpsPage& page, const std::filesystem::path& gpsDef, Seen& seen)
{
    auto& models = child<QComboBox>(page, "model");
    auto& lines = child<QListWidget>(page, "commandLines");
    auto& command = child<QLineEdit>(page, "commandLine");
    // The box is found by its label, so a changed label stops the helper at the assertion below.
    QCheckBox* hex = nullptr;
    for (QCheckBox* box : page.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("十六进制"))
            hex = box;
    ASSERT_NE(hex, nullptr);
    // Counted before anything is added, so it is also the index the new model gets: with 12
    // built-in models the new one stands at 12, and after its deletion the choice falls back to
    // 11.
    seen.builtin = models.count();

    child<QLineEdit>(page, "modelName").setText(QStringLiteral("MY-RTK"));
    child<QPushButton>(page, "addModel").click();
    // Read right after the click and before any save: adding a model must write its header by
    // itself.
    seen.added = fileText(gpsDef);
    // The format box is taken by position, as the second combo box among the page's children;
    // another combo box placed before it would shift this index.
    seen.formats = itemsOf(*page.findChildren<QComboBox*>().at(1));
    EXPECT_EQ(models.currentIndex(), seen.builtin) << "the new model is chosen";

    command.setText(QStringLiteral("LOG GPGGA ONTIME 1"));
    child<QPushButton>(page, "addLine").click();
    // Ticked only after the first line was added, so that line stays plain and the second one gets
    // the HEX: prefix.
    hex->setChecked(true);
    command.setText(QStringLiteral("AA BB"));
    child<QPushButton>(page, "addLine").click();
    seen.lines = itemsOf(lines);
    // A hex line is edited without its prefix and stored with it again; a plain line is replaced
    // where it stands.
    lines.setCurrentRow(1);
    // Selecting the row has to load both the text and the tick; they are noted before the next
    // click can alter them.
    seen.hexLineShown = command.text();
    seen.hexLineChecked = hex->isChecked();
    // Nothing was edited, so this is a round trip: "HEX:AA BB" is shown as "AA BB" and must come
    // back with the prefix exactly once.
    child<QPushButton>(page, "modifyLine").click();
    // The hex box was still ticked from row 1. Selecting the plain row must clear it, or the
    // changed line would be stored as a hex line.
    lines.setCurrentRow(0);
    command.setText(QStringLiteral("LOG GPGGA ONTIME 5"));
    child<QPushButton>(page, "modifyLine").click();
    seen.linesAfterModify = itemsOf(lines);
    lines.setCurrentRow(0);
    child<QPushButton>(page, "deleteLine").click();
    seen.linesAfterDelete = itemsOf(lines);
    // The line edits are looked for in gps.def only after this click, unlike the adding and
    // deleting of the model, which are read back without a save.
    child<QPushButton>(page, "save").click();
    seen.saved = fileText(gpsDef);
    testsupport::saveScreenshot(page, QStringLiteral("receiver_page_user_model"));

    child<QPushButton>(page, "deleteModel").click();
    seen.deleted = fileText(gpsDef);
    seen.modelAfterDelete = models.currentIndex();
    // Either button still enabled makes this true, so the check for false covers both the model
    // and its lines.
    seen.editingAfterDelete = child<QPushButton>(page, "deleteModel").isEnabled() ||
                              child<QPushButton>(page, "addLine").isEnabled();
}

TEST(ReceiverModels, AModelOfTheCrewsOwnAndItsCommandLinesAreAddedAndDeletedInGpsDef)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("models")));
    const std::filesystem::path gpsDef = kestrova.frame().m_szUserFileFolder / "gps.def";
    Seen seen;
    // The answer is set up before the command runs, because the sheet is modal and the steps must
    // happen while it is open. The lambda holds references, so page results land in the local
    // seen.
    modals.answerDialog<CInstrumentSheet>([&](CInstrumentSheet& sheet) {
        auto* page = sheet.findChild<CSurveyGpsPage*>();
        ASSERT_NE(page, nullptr);
        editModels(*page, gpsDef, seen);
        // Cancelling is enough: the page's buttons have already written gps.def, and nothing here
        // depends on the sheet's OK.
        sheet.reject();
    });
    ASSERT_TRUE(kestrova.run(shell::cmd::ID_GPS1_SETUP));

    // Guards the later index check too: with a count of 0, an untouched modelAfterDelete of -1
    // would equal builtin - 1.
    ASSERT_GT(seen.builtin, 0);
    EXPECT_EQ(seen.added, "[MY-RTK]\r\n\r\n");
    EXPECT_EQ(seen.formats, (QStringList{"GGA", "GGK", "GLL", "RMC"}));
    EXPECT_EQ(seen.lines, (QStringList{"LOG GPGGA ONTIME 1", "HEX:AA BB"}));
    EXPECT_EQ(seen.hexLineShown, QStringLiteral("AA BB"));
    EXPECT_TRUE(seen.hexLineChecked);
    EXPECT_EQ(seen.linesAfterModify, (QStringList{"LOG GPGGA ONTIME 5", "HEX:AA BB"}));
    EXPECT_EQ(seen.linesAfterDelete, QStringList{"HEX:AA BB"});
    // The deleted plain line is gone and the hex line is stored with its prefix; a blank line
    // closes the model's block.
    EXPECT_EQ(seen.saved, "[MY-RTK]\r\nHEX:AA BB\r\n\r\n");
    EXPECT_TRUE(modals.sawBoxWith(QString::fromUtf8("数据保存完毕!")));
    EXPECT_EQ(seen.deleted, "") << "no model of the crew's own is left";
    EXPECT_EQ(seen.modelAfterDelete, seen.builtin - 1) << "the last built-in model";
    EXPECT_FALSE(seen.editingAfterDelete) << "a built-in model is not edited";
}

// An output rate or a port number on the GPS1 sheet that is no whole number in its field's range is
// refused by the field's name on OK, the sheet stays open and the project keeps what it had; a good
// rate and baud rate are taken.
TEST(ReceiverModels, TypedRateAndPortNumbersAreCheckedOnOk)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("rates")));
    struct Case {
        const char* frequency;
        const char* baud;
        const char* dataBits;
        const char* refusedField; // nullptr: taken
    };
    // Each refused case has one bad field beside good ones, so the box can name only that field:
    // seven rates, then four baud rates, then two data bit counts. The last case is good
    // throughout.
    const Case cases[] = {
        {"inf", "9600", "8", "输出频率"},    {"12abc", "9600", "8", "输出频率"}, {"1e400", "9600", "8", "输出频率"},
        {"1,5", "9600", "8", "输出频率"},    {"１５", "9600", "8", "输出频率"},   {"101", "9600", "8", "输出频率"},
        {"", "9600", "8", "输出频率"},       {"5", "nan", "8", "波特率"},        {"5", "12abc", "8", "波特率"},
        {"5", "1e400", "8", "波特率"},      {"5", "0", "8", "波特率"},          {"5", "9600", "4", "数据位"},
        {"5", "9600", "1,5", "数据位"},     {"5", "19200", "7", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " / " + c.baud + " / " + c.dataBits);
        // Taken afresh for each case, since all cases share one program and one project.
        const int frequencyBefore = kestrova.frame().m_ProjectSettings.nGPS1Frequency;
        const project::PortTexts portBefore =
            project::PortTextsOf(project::GetPortBlock(kestrova.frame().m_ProjectSettings, project::Instrument::Gps1));
        // The box texts pile up over the cases; this count marks where the current case's begin.
        const qsizetype boxesBefore = modals.boxTexts().size();
        bool stayedOpen = false;
        modals.answerDialog<CInstrumentSheet>([&](CInstrumentSheet& sheet) {
            auto* page = sheet.findChild<CSurveyGpsPage*>();
            ASSERT_NE(page, nullptr);
            child<QComboBox>(*page, "model").setCurrentIndex(0);
            child<QLineEdit>(*page, "frequency").setText(QString::fromUtf8(c.frequency));
            auto* port = &sheet.portPage();
            child<QComboBox>(*port, "baud").setEditText(QString::fromUtf8(c.baud));
            child<QComboBox>(*port, "dataBits").setEditText(QString::fromUtf8(c.dataBits));
            sheet.accept();
            // Noted before the reject below, which closes a refused sheet so that the command can
            // return. A sheet that was taken has already closed and is left alone.
            stayedOpen = sheet.isVisible() && sheet.result() != QDialog::Accepted;
            if (stayedOpen)
                sheet.reject();
        });
        ASSERT_TRUE(kestrova.run(shell::cmd::ID_GPS1_SETUP));
        const QStringList boxes = modals.boxTexts().mid(boxesBefore);
        const project::PortTexts portAfter =
            project::PortTextsOf(project::GetPortBlock(kestrova.frame().m_ProjectSettings, project::Instrument::Gps1));
        if (!c.refusedField) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            EXPECT_EQ(kestrova.frame().m_ProjectSettings.nGPS1Frequency, 5);
            EXPECT_EQ(portAfter.baud, "19200");
            EXPECT_EQ(portAfter.dataBits, "7");
            continue;
        }
        EXPECT_TRUE(stayedOpen);
        // Fatal, because the next line reads the first box.
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.refusedField))) << boxes[0].toStdString();
        // All three values are compared in every refused case: with "5" / "0" / "8" the good rate
        // of 5 must not be taken while the baud rate is refused.
        EXPECT_EQ(kestrova.frame().m_ProjectSettings.nGPS1Frequency, frequencyBefore);
        EXPECT_EQ(portAfter.baud, portBefore.baud);
        EXPECT_EQ(portAfter.dataBits, portBefore.dataBits);
    }
}

// The port page's probe is offered on the receivers' sheets only: it knows GNSS sentences alone. On
// GPS1's sheet it finds the rate of a receiver on its cable, shows it in the baud list and reads
// "开始探测" once it has run.
TEST(ReceiverModels, TheProbeFindsAReceiversRateAndIsOfferedForReceiversOnly)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("probe")));
    constexpr int kPort = 7;
    testsupport::PtyPair receiver(kPort);
    ASSERT_TRUE(receiver.ok());
    // Set straight in the project, so the GPS1 sheet opens on the pseudo-terminal's port without
    // anything being typed.
    kestrova.frame().m_ProjectSettings.nGps1Port = kPort;
    kestrova.frame().m_ProjectSettings.nGps1Bandrate = 9600;

    const struct {
        int command;
        bool offered;
    } sheets[] = {{shell::cmd::ID_GPS1_SETUP, true},
                  {shell::cmd::ID_GPS2_SETUP, true},
                  {shell::cmd::ID_COMPASS_SETUP, false},
                  {shell::cmd::ID_FIXBOX_SETUP, false}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.command);
        // Starts as the opposite of what is expected, so a sheet that never came up fails the
        // check.
        bool visible = !s.offered;
        QString text;
        modals.answerDialog<CInstrumentSheet>([&](CInstrumentSheet& sheet) {
            auto& probe = child<QPushButton>(sheet.portPage(), "probe");
            visible = !probe.isHidden(); // its page is the second tab, not on show
            text = probe.text();
            sheet.reject();
        });
        ASSERT_TRUE(kestrova.run(s.command));
        EXPECT_EQ(visible, s.offered);
        if (s.offered)
            EXPECT_EQ(text, QStringLiteral("自动探测"));
    }

    QString during, after, baud, told;
    modals.answerDialog<CInstrumentSheet>([&](CInstrumentSheet& sheet) {
        auto& probe = child<QPushButton>(sheet.portPage(), "probe");
        probe.click();
        // Read at once after the click, as the label of a running probe; the wait below ends when
        // the label differs from it.
        during = probe.text();
        receiver.send("$GNGGA,1\r\n$GPGGA,2\r\n");
        testsupport::waitFor([&] { return probe.text() != during; }, 20000);
        after = probe.text();
        baud = child<QComboBox>(sheet.portPage(), "baud").currentText();
        // The probe's result is expected as the last line of the monitor; an empty list gives an
        // empty text, which fails the comparison.
        QListWidget* list = sheet.portPage().monitorList();
        told = list->count() > 0 ? list->item(list->count() - 1)->text() : QString();
        sheet.reject();
    });
    ASSERT_TRUE(kestrova.run(shell::cmd::ID_GPS1_SETUP));
    EXPECT_EQ(during, QStringLiteral("关闭探测"));
    EXPECT_EQ(after, QStringLiteral("开始探测"));
    // Found at the rate being tried when the line came: the first, unless a loaded machine let the
    // probe move on first.
    EXPECT_TRUE(QStringList({"2400", "4800", "9600", "14400", "19200", "57600", "115200"}).contains(baud)) << baud.toStdString();
    // The message and the baud box must agree: with 2400 in the box, the line has to end in 2400.
    EXPECT_EQ(told, QStringLiteral("波特率探测成功,当前波特率为:") + baud);
    EXPECT_EQ(kestrova.frame().m_ProjectSettings.nGps1Bandrate, 9600) << "the sheet was cancelled";
}

} // namespace
