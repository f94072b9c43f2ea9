#pragma once
// Dredging cross-section design (CDredgeCrosssection): an axis by its two ends and a list of
// section points, kept in a .dmf file; one design file is made the program's current one, which the
// section graph (CDredgeCrossGraph) draws. Modal dialogs on the user-interface thread.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

#include "postprocess/cross_section.h"

class QLineEdit;
class QTableWidget;

namespace postprocess::ui {

class CCrossSection;

class CDredgeCrosssection : public QDialog {
public:
    // currentSectionFile: the main frame's current design file, read at start and set by "设定".
    CDredgeCrosssection(QWidget* parent, std::filesystem::path projectFolder,
                        std::filesystem::path& currentSectionFile);

    void ReadSectionFile(const std::filesystem::path& path);
    bool CollectPoints();
    void FillList();

    void OnNew();
    void OnOpen();
    void WriteSectionFile();
    void OnSetCurrent();
    void OnAddPoint();
    void OnInsertPoint();
    void OnMoveUp() { move(-1); }
    void OnMoveDown() { move(+1); }
    void OnDeletePoint();
    void OnShowGraph();
    void OnClickList();

    // Message boxes (text, yes/no) and file dialogs (save?) that tests replace.
    std::function<bool(const QString& text, bool question)> Ask;
    std::function<QString(bool save)> ChooseFile;
    // The plane-coordinate library's chosen points (x, y), when the frame has one.
    std::function<std::vector<std::pair<double, double>>()> PickLibraryPoints;

    std::vector<CrossStruct> m_arrPoints;
    QTableWidget* m_list = nullptr;
    QLineEdit* m_fileName = nullptr;
    QLineEdit* m_start[2] = {};
    QLineEdit* m_end[2] = {};
    QLineEdit* m_distance = nullptr;
    QLineEdit* m_elevation = nullptr;

private:
    bool readEdit(QLineEdit* box, double reach, double& value);
    bool readTypedPoint(CrossStruct& point);
    void move(int step);
    void pick(QLineEdit* const (&target)[2]);
    int selectedRow() const;
    void appendRow(const QString& distance, const QString& elevation);

    std::filesystem::path m_projectFolder;
    std::filesystem::path& m_currentSectionFile;
};

class CDredgeCrossGraph : public QDialog {
public:
    CDredgeCrossGraph(QWidget* parent, const std::filesystem::path& sectionFile);
    CCrossSection* Section() { return m_section; }

private:
    CCrossSection* m_section;
};

} // namespace postprocess::ui
