#pragma once
// "求转换参数": the project's control points, the plane and height sets solved from those marked for
// use, the residual of every point, and the .cot files that keep the list. With its add wizard
// (known plane coordinates, then raw geodetic coordinates), edit, on/off, settings and over-limit
// dialogs.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "coordtools/control_points.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "geodesy/convert.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace coordtools::ui {

// What the dialog reaches of the frame.
struct ControlLibContext {
    const ConvertPar& working;
    int& nPlaneSolution;
    int& nHeightSolution;
    int& nPlaneNihe;
    int& nCurveNihe;
    std::function<void()> writeProjectSettings;
    LibraryFolders folders;
};

// A small dialog of labelled texts with "确定" and "取消".
class CTextFormDlg : public QDialog {
    Q_OBJECT
public:
    // The fields from firstNumber on must each hold one finite number (a point name comes before them).
    CTextFormDlg(QWidget* parent, const char* caption, std::vector<const char*> labels, std::size_t firstNumber,
                 const char* note = nullptr);
    std::vector<std::string> m_texts;
    int exec() override;

public:
    void accept() override;

protected:
    // Adds a button beside the fields; its action may change m_texts and then refreshes the fields.
    void addAction(const char* text, const char* name, std::function<bool()> action);
    void refresh();
    std::vector<QLineEdit*> m_edits;
    std::size_t m_firstNumber;
};

class CControlLibTip : public QDialog {
public:
    CControlLibTip(QWidget* parent, const std::string& lines);
};

class CControlLib : public QDialog {
    Q_OBJECT
public:
    explicit CControlLib(ControlLibContext context, QWidget* parent = nullptr);

    std::vector<ControlPointText> m_rows;
    ControlPointSolution m_solution;
    CConvert m_solver;
    std::string m_strPath;
    int m_bModified = 0;
    FileChooser m_chooseFile = DefaultFileChooser();

    void SolveParameters();
    bool ReadControlPointText(const std::string& path);
    void SaveControlPointFile();
    // Rows typed or picked by the add wizard; false when it was cancelled.
    bool RunAddWizard(ControlPointText& row);

    QTableWidget* m_list;

public:
    void accept() override;
    void reject() override;

private:
    void showRows();
    int selectedRow() const;
    void changed();
    bool confirmOverLimit();
    bool pickPlane(std::vector<std::string>& texts);
    bool pickRaw(std::string& x, std::string& y, std::string& h);
    void OnEdit();
    void OnDelete();
    void OnClear();
    void OnOpen();
    void OnSetup();
    void OnOnOff();

    ControlLibContext m_context;
    CConvert m_projector;
};

} // namespace coordtools::ui
