/*
 * Draws the tool bar images, the three-pane status bar and the pop-up menus with QPainter, and
 * keeps the tool bar buttons in step with the command rules. A button carries its command number
 * in the action's data, where later state and text updates find it again. Status texts sit in an
 * array that the setter changes and the paint handler reads. The menus take their look from a
 * single style object, whose size calculation and drawing must agree on the same margins.
 */
#include "sounder/ui/bars.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

#include "sounder/bar_buttons.h"
#include "sounder/string_table.h"
#include "sounder/view_commands.h"
#include "sounder/ui/skin.h"

namespace sounder {
namespace {

// Skin colours of the bars and menus.
const QColor kStatusBlue(73, 128, 185);
const QColor kStatusDark(59, 108, 166);
const QColor kStatusLight(93, 149, 210);
const QColor kMenuBody(242, 249, 255);
const QColor kMenuHighlight(127, 143, 158);
const QColor kMenuHighlightEdge(106, 118, 132);
const QColor kSeparatorDark(216, 223, 231);

QString shortName(int id) { return QString::fromStdString(BarButtonText(unsigned(id))); }

} // namespace

CBraxeToolBar::CBraxeToolBar(QWidget* parent) : QToolBar(parent)
{
    setIconSize(QSize(kImageSize, kImageSize));
    ShowButtonText(true);
}

namespace {

QPolygonF polygon(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

// A white picture of the command on the tile, centred on (16, 16); false for a command without one.
bool drawCommandGlyph(QPainter& p, unsigned id)
{
    const QPen pen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto arrow = [&p](qreal fromY, qreal toY) {
        // The two arms of the head start behind the tip: going up from 24 to 8 they start at y 13,
        // going down from 8 to 24 at y 19.
        const qreal head = toY < fromY ? 5 : -5;
        p.drawLine(QPointF(16, fromY), QPointF(16, toY));
        p.drawPolyline(polygon({{11, toY + head}, {16, toY}, {21, toY + head}}));
    };
    auto bars = [&p](int count) {
        for (int i = 0; i < count; ++i) {
            // Spreads the lines evenly from y 9 to y 23: five lines lie 3.5 apart, three lie 7
            // apart. The count must be at least 2, because count - 1 is the divisor.
            const qreal y = 9 + i * 14.0 / (count - 1);
            p.drawLine(QPointF(9, y), QPointF(23, y));
        }
    };
    switch (id) {
    case cmd::Open:
        p.drawPolygon(polygon({{8, 10}, {13, 10}, {15, 12}, {24, 12}, {24, 23}, {8, 23}}));
        break;
    case cmd::Mark:
        p.drawLine(QPointF(11, 8), QPointF(11, 24));
        p.setBrush(Qt::white);
        p.drawPolygon(polygon({{11, 8}, {22, 12}, {11, 16}}));
        break;
    case cmd::Record:
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(214, 48, 49));
        p.drawEllipse(QPointF(16, 16), 7, 7);
        break;
    case cmd::Deeper:
    case cmd::Shallower: {
        // The range grows (deeper) or shrinks: a triangle onto a bottom line.
        const bool deeper = id == cmd::Deeper;
        p.setBrush(Qt::white);
        p.drawPolygon(deeper ? polygon({{10, 9}, {22, 9}, {16, 19}}) : polygon({{10, 19}, {22, 19}, {16, 9}}));
        p.drawLine(QPointF(9, 23), QPointF(23, 23));
        break;
    }
    case cmd::ViewUp: arrow(24, 8); break;
    case cmd::ViewDown: arrow(8, 24); break;
    case cmd::Denser: bars(5); break;
    case cmd::Sparser: bars(3); break;
    case cmd::DefaultView:
        p.drawEllipse(QPointF(16, 16), 7, 7);
        // The round cap of the 2.4-wide pen turns this point into a visible dot.
        p.drawPoint(QPointF(16, 16));
        break;
    case cmd::Pause:
        // Flat caps end the two strokes exactly at y 9 and y 23; round ones would add 2 pixels at
        // each end.
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(12, 9), QPointF(12, 23));
        p.drawLine(QPointF(20, 9), QPointF(20, 23));
        break;
    case cmd::EndReplay:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 10, 12, 12));
        break;
    case cmd::Cycle:
    case cmd::Restore: {
        // A turning arrow: clockwise for the cycle, back for the restore.
        const bool clockwise = id == cmd::Cycle;
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise when positive. Both
        // arcs start at the top, (16, 9), where the tip of the arrow head lies, and cover three
        // quarters of the circle, so the gap is at the upper left for Cycle and at the upper right
        // for Restore.
        p.drawArc(QRectF(9, 9, 14, 14), 90 * 16, clockwise ? -270 * 16 : 270 * 16);
        p.drawPolyline(clockwise ? polygon({{12, 6}, {16, 9}, {12, 12}}) : polygon({{20, 6}, {16, 9}, {20, 12}}));
        break;
    }
    case cmd::Jump:
        p.drawLine(QPointF(8, 16), QPointF(21, 16));
        p.drawPolyline(polygon({{16, 11}, {21, 16}, {16, 21}}));
        p.drawLine(QPointF(24, 9), QPointF(24, 23));
        break;
    // No shape has been drawn on this path, so the caller can put letters on the empty tile.
    default: return false;
    }
    return true;
}

} // namespace

QIcon CommandIcon(int id)
{
    QPixmap image(CBraxeToolBar::kImageSize, CBraxeToolBar::kImageSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(kSkinTitleEdge), 1));
    p.setBrush(QColor(kSkinTitle));
    // The half-pixel offsets centre the one-pixel outline on whole pixels, so antialiasing does
    // not blur its straight sides.
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
    if (drawCommandGlyph(p, unsigned(id)))
        return QIcon(image);
    // Commands without a picture (the modes, the speeds) show their short name.
    const QString name = shortName(id).trimmed();
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // A name of one or two characters is drawn whole, a longer one by its first character only:
    // "x2" stays "x2", "Auto" becomes "A".
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, name.left(name.size() <= 2 ? 2 : 1));
    return QIcon(image);
}

QAction* CBraxeToolBar::AddCommandButton(int id)
{
    QAction* action = addAction(CommandIcon(id), shortName(id));
    action->setData(id);
    return action;
}

void CBraxeToolBar::LoadLayout(const ToolBarLayout& layout, std::function<void(unsigned)> run)
{
    clear();
    for (const unsigned id : layout.buttons) {
        if (id == kBarSeparator) {
            addSeparator();
            continue;
        }
        // Both the callback and the number are captured by value, so the button can still use them
        // after this function has returned. The connection ends with the bar, its context object.
        connect(AddCommandButton(int(id)), &QAction::triggered, this, [run, id] { run(id); });
    }
    // Needed here for the title; the button texts are the same ones that AddCommandButton has just
    // set.
    SetButtonTexts(layout.titleId);
}

void CBraxeToolBar::UpdateCommandStates(const ViewCommandState& state)
{
    for (QAction* a : actions()) {
        // An action without a command number reads as 0 and is left alone, just as separators are.
        if (a->isSeparator() || a->data().toInt() == 0)
            continue;
        const CommandRule rule = RuleOf(unsigned(a->data().toInt()), state);
        a->setEnabled(rule.enabled);
        a->setCheckable(rule.checkable);
        // setChecked emits toggled, not triggered, so bringing the ticks up to date does not run
        // the commands.
        a->setChecked(rule.checked);
    }
}

void CBraxeToolBar::SetButtonTexts(int titleId)
{
    setWindowTitle(QString::fromStdString(LoadString(titleId)));
    for (QAction* a : actions())
        if (!a->isSeparator() && a->data().toInt() != 0)
            a->setText(shortName(a->data().toInt()));
}

void CBraxeToolBar::ShowButtonText(bool show)
{
    setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

// ---------------------------------------------------------------------------------------------

CStatusBarX::CStatusBarX(QWidget* parent)
    : QStatusBar(parent),
      m_panes{QString::fromStdString(LoadString(ids::ReadyText)), QString::fromStdString(LoadString(ids::VoltageText)),
              QString::fromStdString(LoadString(ids::LeftSpaceText))}
{
    setMinimumHeight(22);
    setSizeGripEnabled(false);
}

void CStatusBarX::SetPaneString(int pane, const QString& text)
{
    if (pane >= 0 && pane < 3)
        m_panes[std::size_t(pane)] = text;
    update();
}

QString CStatusBarX::PaneString(int pane) const
{
    return pane >= 0 && pane < 3 ? m_panes[std::size_t(pane)] : QString();
}

// Each pane takes a third of the width, less 10 pixels at its left and 6 at the top. In a bar 900
// wide the panes cover x 10 to 299, 310 to 599 and 610 to 899. The pane number indexes both arrays
// unchecked, so it must be 0 to 2.
QRect CStatusBarX::PaneRect(int pane) const
{
    const QRect r = rect();
    const int w = r.width();
    const int left[] = {r.left() + 10, w / 3 + 10, 2 * w / 3 + 10};
    const int right[] = {w / 3, 2 * w / 3, w};
    return QRect(QPoint(left[pane], r.top() + 6), QPoint(right[pane] - 1, r.bottom()));
}

// The base handler is not called, so a message given through QStatusBar::showMessage does not
// appear; text has to go through SetPaneString.
void CStatusBarX::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const int w = r.width();
    p.fillRect(r, kStatusBlue);
    // A dark line with a light one beside it looks like a groove. At width 900 the first pair is
    // at x 300 and 301, between two panes, so the pane fills below do not erase it.
    for (const int x : {w / 3, 2 * w / 3}) {
        p.setPen(kStatusDark);
        p.drawLine(x, r.top(), x, r.bottom());
        p.setPen(kStatusLight);
        p.drawLine(x + 1, r.top(), x + 1, r.bottom());
    }
    p.setPen(kStatusLight);
    // Counted from the bottom edge: in a bar 22 pixels high y is -4 and nothing shows, while at 30
    // it is 4, above the panes. In taller bars the pane fills cover the line except in the gaps
    // between them.
    p.drawLine(r.left(), r.bottom() - 25, w, r.bottom() - 25);
    p.setPen(kStatusDark);
    p.drawLine(r.left(), r.bottom() - 24, w, r.bottom() - 24);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    for (int pane = 0; pane < 3; ++pane) {
        const QRect box = PaneRect(pane);
        p.fillRect(box, kStatusBlue);
        p.setPen(Qt::white);
        // Keeps a long text from running into the next pane. Clipping has to be switched off again
        // afterwards, or the next pane's fill would be cut to this box.
        p.setClipRect(box);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, m_panes[std::size_t(pane)]);
        p.setClipping(false);
    }
}

// ---------------------------------------------------------------------------------------------

CMenuXPStyle::CMenuXPStyle() : QProxyStyle() {}

// The panel width of 1 leaves room for just the one-pixel frame drawn for PE_FrameMenu, and the
// zero margins let the items reach right up to it.
int CMenuXPStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_MenuPanelWidth)
        return 1;
    if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize CMenuXPStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    if (type != CT_MenuItem)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // A separator's height of 2 fits the dark and the white line that drawControl paints for it.
    if (!item || item->menuItemType == QStyleOptionMenuItem::Separator)
        return QSize(16, kSeparatorHeight);
    // Measured with the normal font, tab and shortcut included; a bold default item may draw wider.
    QString text = item->text;
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    // The 45 extra pixels must cover the margins in drawControl: 22 left of the text, 5 right of
    // it and 8 more when there is a shortcut, which leaves 10 spare. A text 100 wide gives an item
    // 145 wide, with 118 for the text, or 110 with a shortcut.
    return QSize(item->fontMetrics.horizontalAdvance(text) + 45, kItemHeight);
}

void CMenuXPStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_FrameMenu) {
        painter->setPen(option->palette.color(QPalette::Disabled, QPalette::Text));
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle in each
        // direction, so shrinking it keeps the right and bottom edges inside the menu.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    if (element == PE_PanelMenu) {
        painter->fillRect(option->rect, kMenuBody);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CMenuXPStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = item->rect;
    // The painter is shared with the caller. Each way out after this save needs its own restore,
    // including the early return for separators.
    painter->save();
    painter->fillRect(r, kMenuBody);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(kSeparatorDark);
        painter->drawLine(r.left() + 17, r.top(), r.right() - 2, r.top());
        painter->setPen(Qt::white);
        painter->drawLine(r.left() + 17, r.top() + 1, r.right() - 2, r.top() + 1);
        painter->restore();
        return;
    }
    const bool enabled = item->state & State_Enabled;
    // A disabled item under the pointer gets no highlight, and so none of the white text meant for
    // a dark ground.
    const bool selected = enabled && (item->state & State_Selected);
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter->setPen(kMenuHighlightEdge);
        painter->setBrush(kMenuHighlight);
        // In an item 28 high the highlight runs from y 3.5 to 25.5, so the highlights of
        // neighbouring items do not touch.
        painter->drawRoundedRect(QRectF(r.left() + 1.5, r.top() + 3.5, r.width() - 3, r.height() - 6), 2, 2);
    }
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        // The box ends 19.5 pixels from the left, short of the text, which starts at 22.
        const QRectF box(r.left() + 2.5, r.top() + 4.5, 17, 17);
        // The outline takes the colour that is already behind the box, so only the pale fill
        // stands out.
        painter->setPen(selected ? kMenuHighlight : kMenuBody);
        painter->setBrush(selected ? QColor(233, 238, 243) : QColor(220, 230, 240));
        painter->drawRoundedRect(box, 1, 1);
        painter->setPen(QPen(QColor(40, 70, 110), 2));
        painter->drawPolyline(QPolygonF({box.topLeft() + QPointF(4, 9), box.topLeft() + QPointF(7, 12),
                                         box.topLeft() + QPointF(13, 5)}));
    }
    QFont font = item->font;
    // The font is set anew for each item, so a bold default item does not affect the next one; a
    // disabled default item stays normal.
    font.setBold(enabled && item->menuItemType == QStyleOptionMenuItem::DefaultItem);
    painter->setFont(font);
    painter->setPen(!enabled ? item->palette.color(QPalette::Disabled, QPalette::Text)
                    : selected ? QColor(Qt::white)
                               : item->palette.color(QPalette::WindowText));
    QRect text(r.left() + 22, r.top(), r.width() - 27, r.height());
    // The caption and its shortcut arrive as one string with a tab between them. They are drawn in
    // the same rectangle, one aligned left and the other right, so the shortcuts line up in a
    // column at the right of the menu.
    const int tab = item->text.indexOf(QLatin1Char('\t'));
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (tab >= 0) {
        text.setRight(text.right() - 8);
        painter->drawText(text, flags | Qt::AlignLeft, item->text.left(tab));
        painter->drawText(text, flags | Qt::AlignRight, item->text.mid(tab + 1));
    } else {
        painter->drawText(text, flags | Qt::AlignLeft, item->text);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The incoming option is const, so a copy of its base part keeps the palette and state
        // while taking its own rectangle. In an item 28 high the 9-pixel arrow starts 9 pixels
        // down.
        QStyleOption arrow = *option;
        arrow.rect = QRect(r.right() - 14, r.top() + (r.height() - 9) / 2, 9, 9);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}

// QWidget::setStyle does not take ownership, so the style is made once, shared by the menus and
// kept until the process ends. The walk reaches only sub-menus present now; one attached later
// needs another call.
void ApplyMenuStyle(QMenu* menu)
{
    static CMenuXPStyle* style = new CMenuXPStyle;
    menu->setStyle(style);
    for (QAction* a : menu->actions())
        if (a->menu())
            ApplyMenuStyle(a->menu());
}

// The bar itself keeps its own style; only the menus hanging from it are changed.
void ApplyMenuStyle(QMenuBar* bar)
{
    for (QAction* a : bar->actions())
        if (a->menu())
            ApplyMenuStyle(a->menu());
}

} // namespace sounder
