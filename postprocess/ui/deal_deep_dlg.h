#pragma once
// The sampling editor's window: menu, toolbar, drawing area, scroll bars and status fields over a
// DealDeepEditor, with the manual depth input, the sampling settings and the help dialogs.
//
// Everything runs on the user-interface thread. The Windows cursor confinement of the mouse states
// becomes a mouse grab on the drawing area with positions clamped to it; the marks drawn straight
// onto the screen become editor state painted by the next paint of the off-screen image.
//
// Questions and messages go through Ask(), which tests replace, so the dialog can be driven without
// a person.
#include <QDialog>
#include <QImage>

#include <filesystem>
#include <functional>

#include "geodesy/convert_par.h"
#include "postprocess/deal_deep_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QToolBar;

namespace postprocess::ui {

// What the editor reads of the main frame.
struct DealDeepContext {
    std::filesystem::path dataFolder; // start folder of the open dialog
    ConvertPar convertPar;            // the project's coordinate system, for the sampling file rows
};

// Command ids of the editor's menu and toolbar.
namespace deal_deep_cmd {
inline constexpr int kOpen = 32836, kSave = 32840, kExit = 32846, kSamplingMode = 32845, kRange = 32847,
                     kAuto = 32838, kRefresh = 32842, kNextZero = 40033, kDelete = 40034, kDepthIn = 32843,
                     kDepthOut = 32844, kTimeIn = 32917, kTimeOut = 32918, kHelp = 32841;
}

class CDealDeep;

// The drawing area (control 1163).
class DealDeepCanvas : public QWidget {
public:
    explicit DealDeepCanvas(CDealDeep& owner);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QPoint clamped(const QPoint& p) const;
    CDealDeep& m_owner;
};

class CDealDeepInput : public QDialog {
public:
    CDealDeepInput(QWidget* parent, double depthMetres, const QString& time, double x, double y, bool mark);
    double Depth() const;
    bool Mark() const;

private:
    void accept() override;
    QLineEdit* m_depth;
    QCheckBox* m_mark;
    double m_dDepth = 0.0;
};

class CDealDeepSampling : public QDialog {
public:
    CDealDeepSampling(QWidget* parent, const SamplingSettings& settings, const SamplingRange& range, int recordCount,
                      bool rangeLocked);
    SamplingSettings Settings() const { return m_settings; }
    SamplingRange Range() const { return m_range; }

    QLineEdit* m_time;
    QLineEdit* m_distance;
    QLineEdit* m_marks;

private:
    void accept() override;
    void showMethod(int method);
    int method() const;
    SamplingSettings m_settings;
    SamplingRange m_range;
    QRadioButton* m_method[3];
    QRadioButton* m_all;
    QRadioButton* m_part;
    QSpinBox* m_start;
    QSpinBox* m_end;
    QLabel* m_unit;
    bool m_locked;
};

class CDealDeep : public QDialog {
    Q_OBJECT
public:
    explicit CDealDeep(DealDeepContext context, QWidget* parent = nullptr);
    ~CDealDeep() override;

    // Opens a survey record file or a sampling file (the open command after its file dialog).
    bool OpenFile(const std::filesystem::path& path);
    void Command(int id);

    // Message boxes: icon, text, buttons; the button pressed. Tests replace it.
    std::function<int(int icon, const QString& text, int buttons)> Ask;
    // Runs the sampling or the manual input dialog; true on OK. Tests replace them.
    std::function<bool(CDealDeepSampling&)> RunSamplingDialog;
    std::function<bool(CDealDeepInput&)> RunInputDialog;

    DealDeepEditor& Editor() { return m_editor; }
    DealDeepCanvas* Canvas() { return m_canvas; }
    // The picture of the drawing area as the last paint made it.
    const QImage& Picture() const { return m_picture; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    friend class DealDeepCanvas;
    void buildMenuAndToolBar();
    bool requireFile();
    void openSampling(bool rangeLocked);
    void manualInput(const QPoint& p);
    void handle(const MouseOutcome& outcome);
    void paintArea(QPainter& painter, int width, int height);
    void paintOverlays(QPainter& painter);
    void syncControls();
    void showStatus(const QPoint& p);
    bool confirmClose();
    int message(const std::string& text, int icon = 0, int buttons = 0);

    DealDeepContext m_context;
    DealDeepEditor m_editor;
    DealDeepCanvas* m_canvas = nullptr;
    QMenuBar* m_menu = nullptr;
    QToolBar* m_toolbar = nullptr;
    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    QLineEdit* m_status[5] = {};
    QImage m_picture;
    bool m_closing = false;
};

} // namespace postprocess::ui
