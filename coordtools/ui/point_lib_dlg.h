#pragma once
// The point library dialogs: "坐标管理库" (plane points, CCoordLibDlg) and "经纬度坐标库" (geodetic
// points, CBLHCoordLib), with their add, edit and find dialogs. Both manage the project's library
// file and double as the program's point pickers: m_bPickMode 1 makes OK require a selected row and
// lets a double-click pick one; the picked texts are left in the m_str... members.
//
// A library that cannot be written keeps the dialog open with the changes, so nothing typed is
// lost. Names and codes holding a comma or a line break are refused where they are typed.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coordtools/point_library.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace coordtools::ui {

// Where a library lives: the project's "Adjust" folder and file name, and the "Data" folder the
// import and export dialogs start in.
struct LibraryFolders {
    std::filesystem::path adjustFolder;
    std::string projectFileName;
    std::filesystem::path dataFolder;
};

// Chooses a file: save or open, title, start folder, filter; an empty text when cancelled. Tests
// replace it.
using FileChooser = std::function<QString(bool save, const QString& title, const QString& folder,
                                          const QString& filter, const QString& defaultSuffix)>;
FileChooser DefaultFileChooser();

// Add and edit dialog of both libraries: name, three values and a code.
class CPointEditDlg : public QDialog {
    Q_OBJECT
public:
    CPointEditDlg(QWidget* parent, const char* caption, const char* const labels[5], bool requireValues);
    PointRow m_row;
    int exec() override;

public:
    void accept() override;

private:
    QLineEdit* m_edits[5];
    bool m_requireValues;
};

// Find dialog of both libraries.
class CCoordLibLookup : public QDialog {
    Q_OBJECT
public:
    CCoordLibLookup(QWidget* parent, const char* caption, const char* const valueLabels[4]);
    std::vector<CoordinateFind> m_arrAll;
    std::vector<CoordinateFind> m_arrResults;
    std::string m_strSearch;
    int m_nChosenRow = -1;
    int exec() override;
    void Search();

private:
    void show(int result);
    QLineEdit* m_editSearch;
    QListWidget* m_list;
    QLineEdit* m_values[4];
};

// What the two libraries share: the list, the buttons and the pick, save and cancel rules.
class CPointLibDlgBase : public QDialog {
    Q_OBJECT
public:
    int m_bPickMode = 1;
    int m_bPicked = 0;
    int m_bModified = 0;
    std::string m_strName, m_strCode, m_strH;
    std::filesystem::path m_strLibPath;
    std::filesystem::path m_strFilePath;
    FileChooser m_chooseFile = DefaultFileChooser();

    QTableWidget* m_list;

    // Rows as listed.
    std::vector<PointRow> Rows() const;
    int exec() override;
    void accept() override;
    void reject() override;

    // The texts and switches that tell the two libraries apart.
    struct Texts {
        const char* caption;
        const char* columns[5];
        const char* clearQuestion;
        const char* saveQuestion;
        const char* addCaption;
        const char* editCaption;
        const char* findCaption;
        const char* editLabels[5];
        const char* findLabels[4];
        bool requireValues; // the add and edit dialogs refuse an empty name or value
        bool exportButton;
        bool pickAllSelected; // OK takes every selected row (else the first)
        bool cancelButton;    // without one, Esc and the close box cancel
    };

protected:
    CPointLibDlgBase(const LibraryFolders& folders, const Texts& texts, QWidget* parent);

    // The library read into the list; false after a message when it could not be read.
    virtual void ReadLibrary() = 0;
    virtual bool SaveLibrary() = 0;
    virtual void OnRowAdded(const PointRow& row) {}
    virtual void OnRowEdited(int row, const PointRow& texts) {}
    virtual void OnRowDeleted(int row) {}
    virtual void OnCleared() {}
    virtual void OnImport() = 0;
    virtual void OnExport() {}
    // Takes a row into the picked members; `all` says whether OK is taking every selected row.
    virtual void TakePicked(const PointRow& row, bool all) = 0;
    virtual void ClearPicked() {}

    void AppendRow(const PointRow& row);
    void SetRow(int row, const PointRow& texts);

    LibraryFolders m_folders;

private:
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnClear();
    void OnFind();
    void OnDoubleClick();
    std::vector<int> SelectedRows() const;
    // Saves when modified; false (with the message, dialog kept open) when the file could not be written.
    bool SaveIfModified();
    Texts m_texts;
};

class CCoordLibDlg : public CPointLibDlgBase {
    Q_OBJECT
public:
    explicit CCoordLibDlg(const LibraryFolders& folders, QWidget* parent = nullptr);
    std::string m_strX, m_strY;
    std::vector<XY> m_arrPicked;
    ImportLayout m_nImportLayout = ImportLayout::Dat;
    PlaneLibrary m_lib;

protected:
    void ReadLibrary() override;
    bool SaveLibrary() override;
    void OnRowAdded(const PointRow& row) override;
    void OnRowEdited(int row, const PointRow& texts) override;
    void OnRowDeleted(int row) override;
    void OnCleared() override;
    void OnImport() override;
    void OnExport() override;
    void TakePicked(const PointRow& row, bool all) override;
    void ClearPicked() override { m_arrPicked.clear(); }
};

class CBLHCoordLib : public CPointLibDlgBase {
    Q_OBJECT
public:
    explicit CBLHCoordLib(const LibraryFolders& folders, QWidget* parent = nullptr);
    std::string m_strB, m_strL;

protected:
    void ReadLibrary() override;
    bool SaveLibrary() override;
    void OnImport() override;
    void TakePicked(const PointRow& row, bool all) override;
};

// Opens the project's plane library (geographic false) or its latitude/longitude library to pick one
// point: the picked row's texts (x, y, h or B, L, H as the library holds them), or nothing when the
// user chose none.
std::optional<PointRow> PickLibraryPoint(const LibraryFolders& folders, bool geographic, QWidget* parent);

} // namespace coordtools::ui
