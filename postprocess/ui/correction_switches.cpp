/*
 * Keeps four check boxes in step with the switch file and with the table files their corrections
 * need. Load fills the boxes from the file, while a click goes through OnSwitch, which may run
 * EditTable before it saves. The index 0 to 3 is shared by kSwitches, m_switches, m_buttons and
 * the CorrectionSwitch values, so their orders must agree. The tide value is not held here: it
 * goes in and out through the owner's two functions.
 */
#include "postprocess/ui/correction_switches.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "postprocess/tide_station_store.h"
#include "postprocess/ui/deal_sys_par_dlg.h"

namespace postprocess::ui {

namespace {

struct SwitchRow {
    const char* text;
    std::string_view table;
    const char* question;
};

const SwitchRow kSwitches[] = {
    {"坐标系统误差改正", adjust::kCoordFile, "请首先设置坐标系统误差参数,现在就设置吗?"},
    {"水深系统误差改正", adjust::kDepthFile, "请首先设置水深系统误差参数,现在就设置吗?"},
    {"测深仪改正", adjust::kSounderFile, "请首先设置测深仪系统误差参数,现在就设置吗?"},
    {"动态吃水改正", adjust::kSpeedFile, "请首先设置动态吃水系统误差参数,现在就设置吗?"},
};

} // namespace

void FillStationList(QListWidget* list, const std::filesystem::path& adjustDir)
{
    list->clear();
    for (const std::string& name : ListTideStations(adjustDir)) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

std::vector<std::string> CheckedStationFiles(const QListWidget* list, const std::filesystem::path& adjustDir)
{
    std::vector<std::string> files;
    // The path is built from the row's text, so that text must stay the bare station name.
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->checkState() == Qt::Checked)
            files.push_back(StationPath(adjustDir, list->item(r)->text().toStdString()).string());
    return files;
}

CorrectionSwitchPanel::CorrectionSwitchPanel(std::filesystem::path adjustDir, DealPrompts& prompts,
                                             std::function<int()> tideOn, std::function<void(int)> setTideOn,
                                             QWidget* parent)
    : QWidget(parent), m_adjustDir(std::move(adjustDir)), m_prompts(prompts), m_tideOn(std::move(tideOn)),
      m_setTideOn(std::move(setTideOn))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        m_switches.push_back(new QCheckBox(QString::fromUtf8(kSwitches[i].text)));
        m_buttons.push_back(new QPushButton(QStringLiteral(">>")));
        m_buttons.back()->setMaximumWidth(32);
        grid->addWidget(m_switches.back(), i, 0);
        grid->addWidget(m_buttons.back(), i, 1);
        // The signal is clicked, not toggled, so the setChecked calls in Load and OnSwitch neither
        // ask a question nor start a save.
        connect(m_switches.back(), &QCheckBox::clicked, this, [this, i] { OnSwitch(i); });
        connect(m_buttons.back(), &QPushButton::clicked, this, [this, i] { EditTable(i); });
    }
    // The button and switch handlers look this member up at the time of the click, so a
    // replacement set later takes effect.
    EditTable = [this](int i) {
        if (i == kSwitchCoord || i == kSwitchDepth) {
            CDealSysParValues d(i == kSwitchCoord ? ValueKind::Coord : ValueKind::Depth, m_adjustDir, this);
            return d.exec() == QDialog::Accepted;
        }
        CDealSysParTable d(i == kSwitchSounder ? TableKind::Sounder : TableKind::Speed, m_adjustDir, this);
        return d.exec() == QDialog::Accepted;
    };
}

int CorrectionSwitchPanel::On(int i) const { return m_switches[std::size_t(i)]->isChecked() ? 1 : 0; }

void CorrectionSwitchPanel::Load()
{
    CorrectionSwitches s;
    LoadCorrectionSwitches(m_adjustDir / adjust::kSwitchFile, s);
    DropSwitchesWithoutTables(m_adjustDir, s);
    const int values[] = {s.nCoord, s.nDepth, s.nSounder, s.nSpeed};
    for (int i = 0; i < 4; ++i)
        m_switches[std::size_t(i)]->setChecked(values[i] != 0);
    // The owner must have the tide value before Save, which reads it back through m_tideOn;
    // otherwise the owner's old value would overwrite the one just loaded.
    m_setTideOn(s.nTide != 0 ? 1 : 0);
    Save();
}

void CorrectionSwitchPanel::Save()
{
    SaveCorrectionSwitches(m_adjustDir / adjust::kSwitchFile,
                           {On(kSwitchCoord), On(kSwitchDepth), On(kSwitchSounder), On(kSwitchSpeed), m_tideOn()});
}

// The conditions run in order: a No leaves EditTable uncalled and clears the box. With Yes and OK
// but still no file, the last test fails and the box is cleared as well.
void CorrectionSwitchPanel::OnSwitch(int i)
{
    QCheckBox* box = m_switches[std::size_t(i)];
    // With an error code exists() does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    const auto table = m_adjustDir / kSwitches[i].table;
    // A correction without its table file would be skipped by the run: the table is made first.
    if (box->isChecked() && !std::filesystem::exists(table, error))
        box->setChecked(m_prompts.AskYesNo(QString::fromUtf8(kSwitches[i].question)) && EditTable(i) &&
                        std::filesystem::exists(table, error));
    Save();
}

} // namespace postprocess::ui
