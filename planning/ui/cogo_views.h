#pragma once
// The shared parts of the COGO calculator's pages: the result view with its library save, the graph
// view with its zooms, and the base of the input dialogs. Widgets only; the problems and the view
// transform are planning/cogo.h and planning/cogo_graph.h. Everything runs on the user-interface
// thread; message boxes are modal.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "planning/cogo.h"
#include "planning/cogo_graph.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QGridLayout;
class QPushButton;
class QToolButton;

namespace planning::ui {

// A point of the geodetic library as the space-distance page takes it: latitude and longitude texts
// as stored (packed dd.mmss).
struct GeodeticPick {
    std::string name;
    double latPacked = 0.0, lonPacked = 0.0, h = 0.0;
};

// What the pages need from the program. The pickers open the project's libraries; tests replace them.
struct CogoContext {
    std::filesystem::path libraryPath; // the project's plane-coordinate library (.lib)
    std::function<std::optional<Coordinate>(QWidget* parent)> pickPlanePoint;
    std::function<std::optional<GeodeticPick>(QWidget* parent)> pickGeodeticPoint;
    // A message box with caption "提示": information icon or none. Tests replace it.
    std::function<void(QWidget* parent, const QString& text, bool information)> showMessage;
};

// The shown report and the save of its point into the library.
class CCogoShowResult : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 10;

    CCogoShowResult(const CogoContext& context, QWidget* parent = nullptr);

    Coordinate m_result;
    QString m_strReport;
    int m_bValid = 0;
    int m_bSave = 1;

    // Shows or hides the save button.
    void ShowSaveButton(bool show);
    // Puts the report's lines (or the invalid-input text) into the statics; the save button is
    // enabled only for a valid result.
    void Refresh();
    void OnSave();

    QLabel* m_statics[kLines];
    QPushButton* m_btnSave;

private:
    const CogoContext& m_context;
};

// The drawing of the page's points: lines 0-1 and 2-3, a mark and a name per point.
class CCogoShowGraph : public QWidget {
    Q_OBJECT
public:
    explicit CCogoShowGraph(QWidget* parent = nullptr);

    std::vector<Coordinate> m_points;
    CogoGraphTransform m_view;

    void ZoomAll();
    void ZoomIn();
    void ZoomOut();
    // Arms the window zoom for one rectangle dragged on the drawing frame.
    void ArmWindowZoom() { m_bWindowZoom = true; }

    QWidget* m_frame;      // the drawing frame; mouse positions are taken in its coordinates
    QLabel* m_scaleBar;    // the bar whose length the scale text gives
    QLabel* m_scaleText;
    QToolButton* m_buttons[4]; // zoom in, zoom out, window zoom, extents

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintFrame();
    void redraw();

    bool m_bWindowZoom = false;
    bool m_bDragging = false;
    QPoint m_dragStart;
    QPoint m_corner{-1, -1};
};

// The number in an edit box, as the dialogs' data exchange takes it; false after refuse(message)
// (the focus goes back to the box) when the text is no finite number or, for an int, no integer.
bool ReadNumberBox(QLineEdit* box, double& value, const std::function<void(const QString&)>& refuse);
bool ReadIntBox(QLineEdit* box, int& value, const std::function<void(const QString&)>& refuse);
// The number a crew typed into a cell of a point table, read as an edit box is; the refusal names
// the row and the column's header, and the cell becomes the current one.
bool ReadNumberCell(QTableWidget* table, int row, int column, double& value,
                    const std::function<void(const QString&)>& refuse);

// One given point of an input dialog: its edits (h only where the problem uses it).
struct PointFields {
    QLineEdit* name = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* y = nullptr;
    QLineEdit* h = nullptr;
};

// Base of the input dialogs: builds the forms, reads numbers, picks points and computes.
class CCogoInput : public QWidget {
    Q_OBJECT
public:
    CCogoInput(const CogoContext& context, QWidget* parent);

    int m_bValid = 0;
    QPushButton* m_btnCompute;
    // Set by the page: tells it a computation is done (WM_COGO_RESULT).
    std::function<void()> Computed;

    // The controls into the members; false (after the number message) at the first bad number.
    virtual bool ReadControls() = 0;
    virtual void Solve() = 0;
    virtual QString Report() const = 0;
    // The computed point as the library would store it; none for pages without one.
    virtual std::optional<Coordinate> ResultPoint() const { return std::nullopt; }
    // Given points, then the computed one when valid.
    virtual std::vector<Coordinate> GraphPoints() const = 0;

    void OnCompute();

protected:
    // A group with the point's edits (named "edit<id>" after the control ids name, x, y and h; an
    // id 0 leaves h out) and its pick button, at the grid's row and column.
    PointFields AddPointGroup(QGridLayout* grid, int row, int column, const QString& title, const int (&ids)[4]);
    // A labelled number edit named "edit<id>", holding 0.
    QLineEdit* AddNumber(QGridLayout* grid, int row, int id, const QString& label, const QString& unit = {});
    // A labelled text edit named "edit<id>".
    QLineEdit* AddText(QGridLayout* grid, int row, int id, const QString& label, const QString& text);
    bool ReadNumber(QLineEdit* box, double& value);
    bool ReadPoint(const PointFields& f, Coordinate& p);
    static void ShowPoint(const PointFields& f, const Coordinate& p);
    static QString Number(double value);

    const CogoContext& m_context;
};

} // namespace planning::ui
