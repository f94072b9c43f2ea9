#pragma once
// The property dialogs of the chart's entities: a new entity typed in (mode 1; the reference point
// also mode 2, by latitude and longitude), or an existing one reviewed and changed (mode 0).
//
// Each dialog edits its public record: the caller fills it (and SetMode) before exec and takes it
// back after OK. In edit mode m_bModified says whether OK changed anything; only then does the
// caller write the record over the entity. Cancel never sets it.
//
// Numbers typed are read the C library's way (a text that is no number reads as 0). Names that the
// graphics files keep in a comma-separated field refuse a comma.
//
// User-interface thread only; each dialog lives on its caller's stack for one modal run.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "chart/survey_entities.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace chart::ui {

// A point chosen from the project's point library, as texts (x, y, h; or B, L, H).
struct LibraryPoint {
    std::string name, code, x, y, h;
};
// Opens the plane library (latLon false) or the latitude/longitude library; nullopt when nothing was
// chosen. Absent: the dialogs' library buttons are disabled.
using PointLibraryPick = std::function<std::optional<LibraryPoint>(bool latLon)>;

enum AttributeMode : int { kEditEntity = 0, kNewEntity = 1, kNewLatLon = 2 };

class ColourButton;
class PenControls;

// What the attribute dialogs share: mode, modified flag, the library pick and the message box
// (tests replace it).
class AttributeDialog : public QDialog {
public:
    void SetMode(int mode) { m_nMode = mode; }
    int m_bModified = 0;
    PointLibraryPick m_pickPoint;
    std::function<void(const QString& text, const QString& caption)> m_message;
    // Fills the controls from the record; exec calls it.
    virtual void OnInitDialog() = 0;
    int exec() override;

protected:
    explicit AttributeDialog(QWidget* parent);
    void say(const QString& text, const QString& caption = QStringLiteral("提示"));
    // A name with a comma is refused with a message.
    bool nameAccepted(const QString& name);
    // A typed grid coordinate: the whole box one finite number within any grid's reach, or refused
    // with a message naming the box (value unchanged).
    bool readCoordinate(QLineEdit* box, double& value);
    // A typed whole number of an editable list (a pen's width, a text's size), refused by its name.
    bool readIntBox(QComboBox* box, const QString& name, int min, int max, int& value);
    // A typed angle in degrees (packed dd.mmss where the field takes one), refused by its name.
    bool readAngle(const QString& text, const QString& name, double& value);
    int m_nMode = kEditEntity;
};

class CAttributeLineDlg : public AttributeDialog {
public:
    explicit CAttributeLineDlg(QWidget* parent = nullptr);
    SurveyLine m_line;
    void OnInitDialog() override;
    void accept() override;

    QLineEdit *m_name, *m_startX, *m_startY, *m_endX, *m_endY, *m_azimuth, *m_distance;
    PenControls* m_pen;

private:
    QLabel *m_azimuthLabel, *m_distanceLabel;
    SurveyLine m_reference;
};

class CAttributePLineDlg : public AttributeDialog {
public:
    explicit CAttributePLineDlg(QWidget* parent = nullptr);
    CDrawSurveyBasePLine m_pline;
    void OnInitDialog() override;
    void accept() override;
    // The row commands.
    void OnAdd();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnPick();

    QLineEdit* m_name;
    QTableWidget* m_list;
    PenControls* m_pen;
    int m_nSelected = -1;

private:
    void setRow(int row, const QString& x, const QString& y);
    void swapRows(int a, int b);
    void select(int row);
    bool rowCommandAllowed();
    CDrawSurveyBasePLine m_reference;
};

class CAttributeArcDlg : public AttributeDialog {
public:
    explicit CAttributeArcDlg(QWidget* parent = nullptr);
    SurveyArc m_arc;
    void OnInitDialog() override;
    void accept() override;

    QLineEdit *m_name, *m_centreX, *m_centreY, *m_radius, *m_startAngle, *m_endAngle;
    QLineEdit *m_startX, *m_startY, *m_endX, *m_endY;
    QPushButton* m_library;
    PenControls* m_pen;

private:
    SurveyArc m_reference;
    QList<QWidget*> m_endPointWidgets;
};

class CAttributeTextDlg : public AttributeDialog {
public:
    explicit CAttributeTextDlg(QWidget* parent = nullptr);
    SurveyText m_text;
    void OnInitDialog() override;
    void accept() override;

    QLineEdit *m_content, *m_x, *m_y;
    QComboBox *m_font, *m_style, *m_size, *m_angle;
    ColourButton* m_colour;

private:
    SurveyText m_reference;
};

class CAttributeRefPointDlg : public AttributeDialog {
public:
    CAttributeRefPointDlg(int mode, QWidget* parent = nullptr);
    RefPoint m_point;
    void OnInitDialog() override;
    void accept() override;

    QLineEdit *m_name, *m_x, *m_y, *m_h, *m_code;
    QLabel *m_xLabel, *m_yLabel, *m_hLabel;
    QPushButton* m_library;

private:
    bool latLon() const { return m_point.latLon == 1; }
    RefPoint m_reference;
};

// View only: every box read-only, 确定 and 取消 both just close.
class CAttributeSurveyPointDlg : public QDialog {
public:
    CAttributeSurveyPointDlg(const SurveyPoint& point, QWidget* parent = nullptr);
};

// The survey point's texts as the dialog shows them: kind "轨迹点"/"测量点", date, time.
QString SurveyPointKindText(const SurveyPoint& point);
QString SurveyPointTimeText(const SurveyPoint& point);

// Edit an existing entity in its dialog (for the attribute tool): true when OK changed it, the
// record then holding the change.
bool EditAttributes(QWidget* parent, SurveyLine& line, const PointLibraryPick& pick = {});
bool EditAttributes(QWidget* parent, CDrawSurveyBasePLine& pline, const PointLibraryPick& pick = {});
bool EditAttributes(QWidget* parent, SurveyArc& arc, const PointLibraryPick& pick = {});
bool EditAttributes(QWidget* parent, SurveyText& text, const PointLibraryPick& pick = {});
bool EditAttributes(QWidget* parent, RefPoint& point, const PointLibraryPick& pick = {});
void ShowAttributes(QWidget* parent, const SurveyPoint& point);

} // namespace chart::ui
