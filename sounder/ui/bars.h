#pragma once
// The main window's large tool bars (32 x 32 images with the command's short name under them), the
// blue status bar with its three panes, and the flat look of the pop-up menus.
#include <QIcon>
#include <QProxyStyle>
#include <QStatusBar>
#include <QToolBar>
#include <array>
#include <functional>

class QMenu;
class QMenuBar;

namespace sounder {

struct ToolBarLayout;
struct ViewCommandState;

class CBraxeToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CBraxeToolBar(QWidget* parent = nullptr);

    // A button for the command: its image and its short name (BarButtonText).
    QAction* AddCommandButton(int id);
    // Replaces the buttons with the layout's, titled from the layout's string; a pressed button
    // hands its command to `run`.
    void LoadLayout(const ToolBarLayout& layout, std::function<void(unsigned)> run);
    // The bar's title from the string `titleId`, and every button's text from its command's prompt.
    void SetButtonTexts(int titleId);
    // Enables and ticks the buttons by the same rules as the menus.
    void UpdateCommandStates(const ViewCommandState& state);
    // Text under the images, or images only.
    void ShowButtonText(bool show);

    static constexpr int kImageSize = 32;
};

// The 32 x 32 image of a bar command: a skin-blue tile with the command's initials.
QIcon CommandIcon(int id);

class CStatusBarX : public QStatusBar {
    Q_OBJECT
public:
    explicit CStatusBarX(QWidget* parent = nullptr);
    // Replaces the text of pane 0-2; another index changes nothing. The bar is drawn again.
    void SetPaneString(int pane, const QString& text);
    QString PaneString(int pane) const;
    // The rectangle of pane 0-2 in the bar.
    QRect PaneRect(int pane) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<QString, 3> m_panes;
};

// Pop-up menus drawn flat: pale background, rounded highlight, check boxes, two-tone separators and
// a one-pixel frame. Set on every menu of a menu bar by ApplyMenuStyle.
class CMenuXPStyle : public QProxyStyle {
    Q_OBJECT
public:
    CMenuXPStyle();
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

    static constexpr int kItemHeight = 28;
    static constexpr int kSeparatorHeight = 2;
};

// The one menu style, on every pop-up of the bar (sub-menus included).
void ApplyMenuStyle(QMenuBar* bar);
void ApplyMenuStyle(QMenu* menu);

} // namespace sounder
