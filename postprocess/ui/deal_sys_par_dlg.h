#pragma once
// The four system-error dialogs of the Adjust folder: the sounder and dynamic-draft tables
// (CDealSysParTable) and the coordinate and depth values (CDealSysParValues). Files through
// adjust_files.h; nothing is stored that the correction run could not use: a cell that is not a
// number or an argument that does not rise is refused with its row named, and a dialog whose save
// failed stays open with its edits. User-interface thread only; modal.
#include <QDialog>

#include <filesystem>
#include <vector>

#include "postprocess/adjust_files.h"
#include "postprocess/ui/deal_prompts.h"

class QLineEdit;
class QTableWidget;

namespace postprocess::ui {

enum class TableKind { Sounder, Speed };

class CDealSysParTable : public QDialog {
public:
    CDealSysParTable(TableKind kind, std::filesystem::path adjustDir, QWidget* parent = nullptr);

    bool LoadTable(const std::filesystem::path& path);
    // Refuses (message naming the row, nothing written) a table the run could not use.
    bool SaveTable(const std::filesystem::path& path);
    // A loaded row whose cells differ from the list's.
    bool IsTableChanged() const;
    void OnAddRow();
    void OnInsertRow();
    void OnDeleteRow();
    void OnClearRows();
    // "确定": closes only after a save.
    void accept() override;
    // Esc and the close box: asks to save changed rows; stays open when that save fails.
    void reject() override;

    std::vector<DealCorrectionPar> Rows() const;
    QTableWidget* List() const { return m_list; }
    std::filesystem::path TablePath() const;

    DealPrompts prompts;
    int m_bModified = 0;
    std::vector<DealCorrectionPar> m_arrLoaded;

private:
    void insertRow(int at, const DealCorrectionPar& row);
    TableKind m_kind;
    std::filesystem::path m_adjustDir;
    QTableWidget* m_list = nullptr;
};

enum class ValueKind { Coord, Depth };

class CDealSysParValues : public QDialog {
public:
    CDealSysParValues(ValueKind kind, std::filesystem::path adjustDir, QWidget* parent = nullptr);

    bool LoadValues(const std::filesystem::path& path);
    bool SaveValues(const std::filesystem::path& path);
    // "确定": refuses a field that is not a number (focus back on it); closes only after a save.
    void accept() override;

    std::filesystem::path ValuePath() const;
    QLineEdit* Field(int i) const { return m_edits[std::size_t(i)]; }

    DealPrompts prompts;
    CoordCorrection m_coord;
    DepthCorrection m_depth;

private:
    void showValues();
    // The fields as numbers; false (message shown, focus on the field) when one is not.
    bool readFields();
    ValueKind m_kind;
    std::filesystem::path m_adjustDir;
    std::vector<QLineEdit*> m_edits;
};

} // namespace postprocess::ui
