/*
 * Lets the user pick a colour in one press, drag and release. The press creates the palette and
 * shows it, the moves are translated into palette coordinates and change the palette's shown
 * colour, and the release reads that colour, destroys the palette and stores the result through
 * SetColor. A release on the palette's dialog button goes to the system colour dialog instead. The
 * picker holds the chosen colour and the palette only a candidate, so nothing outside sees a
 * change until the release.
 */
#include "shell/ui/color_picker.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/ui/gdi_font.h"
#include "shell/ui/my_list.h"

using shell::ColorRef;
using shell::PaletteGeometry;

namespace {

ColorRef toColorRef(const QColor& c)
{
    return shell::Rgb(c.red(), c.green(), c.blue());
}

// In palette coordinates; painting and hit testing share this rectangle, so the drawn button and
// the active spot stay together.
const QRect kDialogButton(167, 126, 16, 16);

} // namespace

CColorPalette::CColorPalette(ColorRef shown, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_shown(shown)
{
    setWindowTitle(QStringLiteral("Palatte"));
    setFixedSize(PaletteGeometry::kWidth, PaletteGeometry::kHeight);
    // The palette must not take the activation from the picker's window, since the picker handles
    // the whole drag.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void CColorPalette::TrackMouse(const QPoint& local)
{
    int column = -1, row = -1;
    ColorRef colour = 0;
    if (shell::PaletteCellAt(local.x(), local.y(), column, row) && shell::PaletteCellColor(column, row, colour)) {
        m_shown = colour;
        m_focusColumn = column;
        m_focusRow = row;
    } else {
        // Off the grid only the focus mark goes; m_shown keeps the last cell's colour, so a
        // release there still chooses it.
        m_focusColumn = m_focusRow = -1;
    }
    update();
}

bool CColorPalette::OnDialogButton(const QPoint& local)
{
    return kDialogButton.contains(local);
}

// Keeps x within the screen and puts the palette at the button's bottom edge, or higher when it
// would run off the screen. On a 1024 by 768 screen at 0, 0 with a palette of 191 by 150, a button
// with left 900 and bottom 760 gives x = 1024 - 191 = 833, and as 760 + 150 exceeds 768, y = 760 -
// 151 = 609.
QPoint CColorPalette::PlaceFor(const QRect& button, const QRect& screen)
{
    int x = qMax(screen.left(), qMin(button.left(), screen.right() + 1 - PaletteGeometry::kWidth));
    int y = button.bottom();
    if (y + PaletteGeometry::kHeight > screen.bottom() + 1)
        y = button.bottom() - (PaletteGeometry::kHeight + 1);
    return {x, y};
}

void CColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int cell = PaletteGeometry::kCell;
    for (int column = 0; column < PaletteGeometry::kColumns; ++column) {
        for (int row = 0; row < PaletteGeometry::kRows; ++row) {
            ColorRef colour = 0;
            shell::PaletteCellColor(column, row, colour);
            p.fillRect(column * cell, row * cell, cell, cell, ColorFromColorRef(colour));
        }
    }
    p.setPen(QColor(128, 128, 128));
    for (int column = 1; column <= PaletteGeometry::kColumns; ++column)
        p.drawLine(column * cell, 0, column * cell, PaletteGeometry::kRows * cell);
    for (int row = 1; row <= PaletteGeometry::kRows; ++row)
        p.drawLine(0, row * cell, PaletteGeometry::kColumns * cell, row * cell);
    // Column -1 means that no cell is under the mouse.
    if (m_focusColumn >= 0) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(m_focusColumn * cell, m_focusRow * cell, cell - 1, cell - 1);
    }
    p.fillRect(QRect(QPoint(5, 125), QPoint(40, 143)), ColorFromColorRef(m_shown));
    p.setPen(Qt::black);
    p.drawRect(QRect(QPoint(5, 125), QPoint(40, 143)));
    p.setFont(GdiFont(QStringLiteral("宋体"), 12, 400));
    p.drawText(QRect(80, 127, 80, 16), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(shell::ColorHexText(m_shown)));
    // The button of the system colour dialog: a small raised square with three dots.
    p.fillRect(kDialogButton, QColor(212, 208, 200));
    p.setPen(Qt::white);
    p.drawLine(kDialogButton.topLeft(), kDialogButton.topRight());
    p.drawLine(kDialogButton.topLeft(), kDialogButton.bottomLeft());
    p.setPen(QColor(64, 64, 64));
    p.drawLine(kDialogButton.bottomLeft(), kDialogButton.bottomRight());
    p.drawLine(kDialogButton.topRight(), kDialogButton.bottomRight());
    p.setPen(Qt::black);
    // The dots lie 4 pixels apart: with the button at 167, 126 they fall on x 171, 175 and 179 at
    // y 136.
    for (int i = 0; i < 3; ++i)
        p.drawPoint(kDialogButton.left() + 4 + 4 * i, kDialogButton.top() + 10);
}

CColorPicker::CColorPicker(QWidget* parent)
    : QPushButton(parent), m_crColor(toColorRef(QApplication::palette().color(QPalette::Button)))
{
    setMinimumSize(30, 18);
}

CColorPicker::~CColorPicker()
{
    // The palette is also a child of this widget; deleting it here takes it off the child list, so
    // it is not deleted twice.
    delete m_hPaletteWnd;
}

void CColorPicker::SetColor(ColorRef colour)
{
    m_crColor = colour;
    // Receivers of the signal already get the new colour from GetColor(), but the buddy's text is
    // still the old one at this point.
    emit ColorCommand();
    if (m_hBuddyWnd)
        m_hBuddyWnd->setProperty("text", QString::fromStdString(shell::ColorHexText(colour)));
    update();
}

void CColorPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(r, face);
    // The raised edge is left out while the palette is open, so the button looks pressed.
    if (!m_bPaletteOpen) {
        p.setPen(Qt::white);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    const QRect swatch = r.adjusted(3, 3, -14, -3);
    p.fillRect(swatch, ColorFromColorRef(m_crColor));
    // Drop-down mark at the right end.
    const int cx = r.right() - 7, cy = r.center().y();
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    const QPoint mark[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    p.drawPolygon(mark, 3);
}

void CColorPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // The base class does not see the left press or its release, so a mouse click on the picker
    // does not emit clicked().
    OpenPalette();
    update();
}

void CColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    // The button keeps the mouse while it is pressed, so the drag over the palette arrives here.
    if (m_bPaletteOpen)
        m_hPaletteWnd->TrackMouse(m_hPaletteWnd->mapFromGlobal(event->globalPosition().toPoint()));
}

void CColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bPaletteOpen || event->button() != Qt::LeftButton)
        return;
    const QPoint local = m_hPaletteWnd->mapFromGlobal(event->globalPosition().toPoint());
    if (CColorPalette::OnDialogButton(local)) {
        // The palette stays on top of other windows, so it is closed before the modal dialog
        // opens.
        ClosePalette();
        ChooseFromSystemDialog();
        return;
    }
    // The colour must be read before ClosePalette(), which deletes the palette.
    const ColorRef chosen = m_hPaletteWnd->ShownColor();
    ClosePalette();
    // The palette starts with the current colour, so a press and release without a move normally
    // ends here, with a repaint and no ColorCommand.
    if (chosen == m_crColor)
        update();
    else
        SetColor(chosen);
}

void CColorPicker::OpenPalette()
{
    if (!m_hPaletteWnd)
        m_hPaletteWnd = new CColorPalette(m_crColor, this);
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    QScreen* scr = screen();
    const QRect area = scr ? scr->geometry() : QRect(0, 0, 1024, 768);
    m_hPaletteWnd->move(CColorPalette::PlaceFor(button, area));
    m_hPaletteWnd->show();
    m_bPaletteOpen = true;
}

void CColorPicker::ClosePalette()
{
    delete m_hPaletteWnd;
    m_hPaletteWnd = nullptr;
    m_bPaletteOpen = false;
    update();
}

void CColorPicker::ChooseFromSystemDialog()
{
    const QColor chosen = QColorDialog::getColor(ColorFromColorRef(m_crColor), this);
    // A cancelled dialog returns an invalid colour, and the old one stays.
    if (chosen.isValid())
        SetColor(toColorRef(chosen));
}
