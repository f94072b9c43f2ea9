#pragma once
// The frame's bars and client area: the docking bar with a caption (information tabs, depth trace),
// the main toolbar and the splitter whose first column (the live data panel) can be hidden.
#include <QDockWidget>
#include <QSplitter>
#include <QToolBar>

class QMainWindow;

class CCoolBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 12;

    explicit CCoolBar(QWidget* parent = nullptr);

    // Creates the bar in the frame with its caption, default size and control id; the frame receives
    // its notifications. Docking on any side.
    bool Create(const QString& caption, QMainWindow* frame, QSize defaultSize, int id);
    // Asks the frame to show or hide the bar.
    void ShowBar(bool show);
    bool IsCaptionShown() const { return true; }

    // "宋体" when installed, otherwise "Tahoma".
    const QString& CaptionFontFace() const { return m_strFontFace; }
    QSize DefaultSize() const { return m_defaultSize; }
    QSize sizeHint() const override;

private:
    QString m_strFontFace;
    QWidget* m_hNotifyWnd = nullptr;
    QSize m_defaultSize;
};

// The main toolbar.
class CTrueColorToolBar : public QToolBar {
    Q_OBJECT
public:
    using QToolBar::QToolBar;
};

// Two-column splitter of the client area; the first column can be hidden and shown again with its
// former width.
class CSplitterWndEx : public QSplitter {
    Q_OBJECT
public:
    explicit CSplitterWndEx(QWidget* parent = nullptr);

    void HidePaneColumn(int column);
    // Shows the column hidden last.
    void ShowPaneColumn();
    int HiddenColumn() const { return m_nHiddenCol; }

private:
    int m_nHiddenCol = -1;
    QList<int> m_sizesBeforeHide;
};
