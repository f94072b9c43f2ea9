#pragma once
// The four correction switches of both output dialogs (the wizard's mode page and the
// corrected-output dialog) with their ">>" buttons, kept in check.eor with the owner's tide switch.
// A switch turned on while its table file is missing asks to make the table first and stays on
// only when the table dialog ended with OK and left the file. User-interface thread only.
#include <QWidget>

#include <filesystem>
#include <functional>

#include "postprocess/adjust_files.h"
#include "postprocess/ui/deal_prompts.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace postprocess::ui {

// The stations of the Adjust folder as unchecked rows; and the station files of the checked rows,
// top to bottom.
void FillStationList(QListWidget* list, const std::filesystem::path& adjustDir);
std::vector<std::string> CheckedStationFiles(const QListWidget* list, const std::filesystem::path& adjustDir);

enum CorrectionSwitch { kSwitchCoord = 0, kSwitchDepth = 1, kSwitchSounder = 2, kSwitchSpeed = 3 };

class CorrectionSwitchPanel : public QWidget {
public:
    // tideOn / setTideOn: the owner's fifth value of check.eor (1 tide on).
    CorrectionSwitchPanel(std::filesystem::path adjustDir, DealPrompts& prompts, std::function<int()> tideOn,
                          std::function<void(int)> setTideOn, QWidget* parent = nullptr);

    // Reads check.eor, drops the switches whose tables are missing, and writes it back.
    void Load();
    void Save();
    void OnSwitch(int i);

    QCheckBox* Switch(int i) const { return m_switches[std::size_t(i)]; }
    QPushButton* TableButton(int i) const { return m_buttons[std::size_t(i)]; }
    int On(int i) const;

    // Opens the table dialog of a switch; true when it ended with OK. Tests replace it.
    std::function<bool(int)> EditTable;

private:
    std::filesystem::path m_adjustDir;
    DealPrompts& m_prompts;
    std::function<int()> m_tideOn;
    std::function<void(int)> m_setTideOn;
    std::vector<QCheckBox*> m_switches;
    std::vector<QPushButton*> m_buttons;
};

} // namespace postprocess::ui
