#pragma once
// CColorPicker: a colour button. Pressing it opens a small palette window; the colour is chosen by
// dragging over the palette and releasing, or the palette's button opens the system colour dialog.
// User-interface thread only.
//
// The palette shows the colour of its own cell under the mouse: the screen's pixels cannot be read
// on every platform (Wayland, offscreen), and the palette holds every colour the picker offers.
#include <QPointer>
#include <QPushButton>

#include "shell/colour_rules.h"

class CColorPalette;

class CColorPicker : public QPushButton {
    Q_OBJECT
public:
    explicit CColorPicker(QWidget* parent = nullptr);
    ~CColorPicker() override;

    shell::ColorRef GetColor() const { return m_crColor; }
    // Stores the colour, tells the parent (ColorCommand), writes "#RRGGBB" into the buddy window
    // when one is set, and repaints.
    void SetColor(shell::ColorRef colour);
    // A window with a "text" property (a label or an edit box) that shows the colour; null for none.
    void SetBuddy(QWidget* buddy) { m_hBuddyWnd = buddy; }
    bool IsPaletteOpen() const { return m_bPaletteOpen; }
    CColorPalette* Palette() const { return m_hPaletteWnd; }

signals:
    // The picker's command to its parent: the colour was changed.
    void ColorCommand();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OpenPalette();
    void ClosePalette();
    void ChooseFromSystemDialog();

    shell::ColorRef m_crColor;
    QPointer<QWidget> m_hBuddyWnd;
    CColorPalette* m_hPaletteWnd = nullptr;
    bool m_bPaletteOpen = false;
};

// The palette window: 191 × 150 pixels, the colour grid above, the colour under the mouse, its text
// and the button of the system colour dialog below.
class CColorPalette : public QWidget {
    Q_OBJECT
public:
    explicit CColorPalette(shell::ColorRef shown, QWidget* parent = nullptr);

    shell::ColorRef ShownColor() const { return m_shown; }
    // The mouse at a point of the palette: the cell under it, if any, becomes the shown colour.
    void TrackMouse(const QPoint& local);
    // True when the point lies on the button of the system colour dialog.
    static bool OnDialogButton(const QPoint& local);
    // Where the palette opens for a button whose screen rectangle is given, inside the screen.
    static QPoint PlaceFor(const QRect& button, const QRect& screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shell::ColorRef m_shown;
    int m_focusColumn = -1;
    int m_focusRow = -1;
};
