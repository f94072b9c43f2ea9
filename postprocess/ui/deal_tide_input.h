#pragma once
// CDealTideInput, the tide-station dialog: one station of the Adjust folder at a time, its position
// and its rows of date, time and level (metres), over tide_station_store.h and tide_rows.h.
//
// What it guards: a station whose file did not load is never saved (its shown rows would be
// another station's); a station whose save failed stays the current one with its rows; names that
// cannot name a file of the folder are refused; a typed time past midnight moves into the next
// day's date. User-interface thread only; modal.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

#include "postprocess/tide_station_store.h"
#include "postprocess/ui/deal_prompts.h"

class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace postprocess::ui {

class CDealTideInput : public QDialog {
public:
    explicit CDealTideInput(std::filesystem::path adjustDir, QWidget* parent = nullptr);

    bool LoadStation(const std::filesystem::path& path);
    // False when it was not written (message shown); a station that did not load is left alone.
    bool SaveStation(int index, bool silent);
    bool IsRowsChanged() const;
    void OnStationSelChange(int index);
    void OnSaveStation() { SaveStation(m_nCurrent, false); }
    void OnNewStation();
    void OnDeleteStation();
    void OnAddRow();
    void OnInsertRow();
    void OnDeleteRow();
    void OnClearRows();
    void OnBatchAdd();
    // "导入": a station made from a chosen file. The station shown is saved first; a file without a
    // position (.CXX, text) takes one asked for; an unreadable file adds nothing.
    void OnImport();
    // Esc and the close box: asks to save changed rows; stays open when that save fails.
    void reject() override;

    QListWidget* Stations() const { return m_stations; }
    QTableWidget* Rows() const { return m_rows; }
    QLineEdit* Edit(const char* name) const; // "name", "x", "y", "start", "end", "interval", "startLevel", "endLevel"
    int Current() const { return m_nCurrent; }

    DealPrompts prompts;
    // The open dialog of the import (an empty path: cancelled); tests replace it.
    std::function<std::filesystem::path()> ChooseImportFile;
    // The position of an imported station whose file has none, starting from the shown one; false:
    // cancelled. Tests replace it.
    std::function<bool(double& x, double& y)> AskPosition;
    int m_bModified = 0;
    std::string m_strDate; // the date of new rows
    std::vector<TideRow> m_arrLoaded;

private:
    void build();
    void appendRow(int at, const std::string& date, const std::string& time, const std::string& level);
    TideRow rowAt(int row) const;
    void setStationButtons(bool on);
    bool number(const char* field, double& value);

    std::filesystem::path m_adjustDir;
    int m_nCurrent = -1;
    bool m_bLoaded = false; // the current station's rows are its own
    QListWidget* m_stations = nullptr;
    QTableWidget* m_rows = nullptr;
    QDateEdit* m_date = nullptr;
    std::vector<QPushButton*> m_stationButtons;
};

} // namespace postprocess::ui
