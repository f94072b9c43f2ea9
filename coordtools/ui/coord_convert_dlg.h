#pragma once
// "坐标转换工具": one point in four coordinate forms, converted between neighbouring forms with the
// parameters in force (read afresh from the working set at every click). A field that holds no
// number stops the conversion with the message; nothing is converted from stale values.
#include <QDialog>

#include "coordtools/coord_convert_tool.h"
#include "coordtools/ui/coord_ui_support.h"
#include "geodesy/convert_par.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace coordtools::ui {

class CDialogCoordConvertHelp : public QDialog {
public:
    explicit CDialogCoordConvertHelp(QWidget* parent = nullptr);
};

class CDialogCoordConvert : public QDialog {
    Q_OBJECT
public:
    // `working` is the frame's working set; it must outlive the dialog.
    explicit CDialogCoordConvert(const ConvertPar& working, QWidget* parent = nullptr);

    // Runs one conversion as its arrow button does; false when a field held no number or the
    // projection refused the point.
    bool Convert(ToolDirection direction);
    void SwitchLocalForm(GeodeticForm form);
    void SwitchWgsForm(GeodeticForm form);

    CoordToolValues m_values;

private:
    QGroupBox* group(const QString& title, QLineEdit* edits[3], QLabel* labels[3], const char* name,
                     const char* const texts[3]);
    void relabel(QLabel* labels[3], GeodeticForm form);

    const ConvertPar& m_working;
    CoordConvertTool m_tool;
    NumberFields m_fields;
    QLineEdit* m_local[3];
    QLineEdit* m_wgs[3];
    QLineEdit* m_plane[3];
    QLineEdit* m_grid[3];
    QLabel* m_localLabels[3];
    QLabel* m_wgsLabels[3];
    QLabel* m_otherLabels[3];
};

} // namespace coordtools::ui
