/*
 * Draws the skin's button images in code and uses them for self-painted buttons and a message box.
 * SkinStrip renders four frames side by side, in the order normal, hover, pressed and disabled;
 * CTraButton::LoadImages cuts them apart, and State picks the one to paint. CMyMessageBox creates
 * its controls in the constructor but fits images, texts and sizes in Prepare, which DoModal calls
 * before exec. ShowMessage and AskQuestion wrap this in one call, and a hook set through SetHook
 * answers instead of the window.
 */
#include "sounder/ui/skin.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "sounder/string_table.h"
#include "sounder/ui/skin_dialog.h"

namespace sounder {
namespace {

// One hook serves all boxes. It is a static inside the function, so it is built at first use and
// not dependent on the order in which globals start.
CMyMessageBox::Hook& hook()
{
    static CMyMessageBox::Hook h;
    return h;
}

QFont songti(int pixelHeight, int weight)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// One frame of a push-button strip.
void drawButtonFrame(QPainter& p, QRect r, int state)
{
    const QColor top[4] = {QColor(252, 252, 252), QColor(250, 252, 255), QColor(214, 218, 224), QColor(245, 245, 245)};
    const QColor bottom[4] = {QColor(222, 224, 228), QColor(226, 234, 244), QColor(196, 200, 208), QColor(236, 236, 236)};
    const QColor edge[4] = {QColor(170, 170, 170), QColor(73, 128, 185), QColor(59, 109, 162), QColor(205, 205, 205)};
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top[state]);
    g.setColorAt(1, bottom[state]);
    p.setPen(QPen(edge[state], 1));
    p.setBrush(g);
    // The half-pixel inset puts the one-pixel edge on pixel centres, so it stays sharp and inside
    // its own frame of the strip.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void drawCloseFrame(QPainter& p, QRect r, int state)
{
    // Normal and disabled frames get no fill, so the skin behind the button shows through around
    // the cross.
    if (state == 1 || state == 2)
        p.fillRect(r, state == 1 ? QColor(96, 150, 205) : QColor(59, 109, 162));
    const QColor glyph = state == 0 ? QColor(225, 234, 244) : state == 3 ? QColor(170, 170, 170) : Qt::white;
    p.setPen(QPen(glyph, 2));
    // An inset of 9 leaves a cross of 9 by 9 pixels in the 27 by 27 frame.
    const QRect g = r.adjusted(9, 9, -9, -9);
    p.drawLine(g.topLeft(), g.bottomRight());
    p.drawLine(g.topRight(), g.bottomLeft());
}

void drawStepFrame(QPainter& p, QRect r, int state, bool plus)
{
    drawButtonFrame(p, r, state);
    p.setPen(QPen(state == 3 ? QColor(166, 166, 166) : QColor(40, 70, 110), 2));
    const QPoint c = r.center();
    p.drawLine(c.x() - 5, c.y(), c.x() + 5, c.y());
    if (plus)
        p.drawLine(c.x(), c.y() - 5, c.x(), c.y() + 5);
}

void drawIconFrame(QPainter& p, QRect r, int id, int state)
{
    const qreal fade = state == 3 ? 0.45 : 1.0;
    p.setOpacity(fade);
    const QRectF box = QRectF(r).adjusted(2, 2, -2, -2);
    if (id == strips::IconWarning) {
        QPainterPath tri;
        tri.moveTo(box.center().x(), box.top());
        tri.lineTo(box.right(), box.bottom());
        tri.lineTo(box.left(), box.bottom());
        tri.closeSubpath();
        p.fillPath(tri, QColor(240, 170, 30));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(box.center().x(), box.top() + 9), QPointF(box.center().x(), box.bottom() - 9));
        p.drawPoint(QPointF(box.center().x(), box.bottom() - 4));
    } else {
        p.setBrush(id == strips::IconError ? QColor(205, 50, 45) : QColor(73, 128, 185));
        p.setPen(Qt::NoPen);
        p.drawEllipse(box);
        p.setPen(Qt::white);
        if (id == strips::IconError) {
            p.fillRect(QRectF(box.left() + 6, box.center().y() - 2.5, box.width() - 12, 5), Qt::white);
        } else {
            QFont f = songti(20, 700);
            f.setFamily(QStringLiteral("serif"));
            p.setFont(f);
            p.drawText(box, Qt::AlignCenter, id == strips::IconInfo ? QStringLiteral("i") : QStringLiteral("?"));
        }
    }
    // The frames share one painter, so the fade must not carry over to later drawing.
    p.setOpacity(1.0);
}

} // namespace

// An unknown id gives a null image, which LoadImages takes as nothing to load. The Close strip,
// for example, is 108 by 27 pixels: four frames of 27.
QImage SkinStrip(int id)
{
    QSize frame;
    switch (id) {
    case strips::Close: frame = {27, 27}; break;
    case strips::Button: frame = {82, 30}; break;
    case strips::Plus:
    case strips::Minus: frame = {35, 23}; break;
    case strips::IconInfo:
    case strips::IconQuestion:
    case strips::IconError:
    case strips::IconWarning: frame = {32, 32}; break;
    default: return {};
    }
    QImage strip(frame.width() * 4, frame.height(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the frames do not cover all of theirs.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // No clip is set, so each draw function has to stay inside the rectangle it is given.
    for (int state = 0; state < 4; ++state) {
        const QRect r(QPoint(state * frame.width(), 0), frame);
        switch (id) {
        case strips::Close: drawCloseFrame(p, r, state); break;
        case strips::Button: drawButtonFrame(p, r, state); break;
        case strips::Plus: drawStepFrame(p, r, state, true); break;
        case strips::Minus: drawStepFrame(p, r, state, false); break;
        default: drawIconFrame(p, r, id, state); break;
        }
    }
    return strip;
}

// ---------------------------------------------------------------------------------------------

CTraButton::CTraButton(QWidget* parent) : QPushButton(parent) { setMouseTracking(true); }
CTraButton::CTraButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { setMouseTracking(true); }

void CTraButton::LoadImages(int id, int frameWidth, int frameHeight, const char* type)
{
    QImage strip = SkinStrip(id);
    // The frames loaded earlier stay in use when the id is unknown.
    if (strip.isNull())
        return;
    const bool premultiply = type && qstrcmp(type, "PNG") == 0 && strip.depth() == 32;
    if (premultiply) {
        strip = strip.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x) {
                const int a = qAlpha(line[x]);
                // Scales each colour by its alpha: 200 at alpha 128 becomes 100.
                line[x] = qRgba(qRed(line[x]) * a / 255, qGreen(line[x]) * a / 255, qBlue(line[x]) * a / 255, a);
            }
        }
        // Only the format label changes here. The pixels are already multiplied, and a real
        // conversion would multiply them a second time.
        strip.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    int w = frameWidth;
    int h = frameHeight;
    // With both sizes 0 the frames are squares as high as the strip. With only the height 0 it is
    // taken from the strip, so 82 and 0 on the Button strip give 82 by 30.
    if (w == 0 && h == 0)
        w = h = strip.height();
    else if (h == 0)
        h = strip.height();
    // Only whole frames are cut out: a strip 328 wide with frames of 82 gives the fourth at 246.
    // Slots that a shorter strip does not reach keep their former image.
    for (int k = 0; k < 4 && k * w <= strip.width() - w; ++k) {
        m_frames[std::size_t(k)] = {w, h, strip.copy(k * w, 0, w, h)};
    }
    for (FrameSlot& slot : m_frames) {
        slot.width = w;
        slot.height = h;
    }
}

// Returns the frame number, and the order of the tests matters: a disabled button shows 3 whatever
// the mouse does, and isDown comes before hover so that a press from the keyboard shows as well.
int CTraButton::State() const
{
    if (!isEnabled())
        return 3;
    if (isDown())
        return 2;
    if (m_hover && !m_pressed)
        return 1;
    if (m_hover && m_pressed)
        return 2;
    return 0;
}

// The base class is not called, so the platform's own button look is never drawn and a button
// without image or text shows nothing.
void CTraButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int state = State();
    const FrameSlot& slot = m_frames[std::size_t(state)];
    if (!slot.image.isNull()) {
        if (m_stretch)
            p.drawImage(rect(), slot.image);
        else
            p.drawImage(QPoint((width() - slot.width) / 2, (height() - slot.height) / 2), slot.image);
    }
    // A text made only of white space counts as none.
    if (!text().simplified().remove(QLatin1Char(' ')).isEmpty()) {
        // A pressed button has its text area trimmed at the left and top, which nudges the centred
        // text towards the lower right.
        const int offset = state == 2 ? 1 : 0;
        p.setFont(songti(12, 400));
        p.setPen(state == 3 ? QColor(166, 166, 166) : QColor(30, 30, 30));
        p.drawText(rect().adjusted(offset, offset, 0, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

void CTraButton::enterEvent(QEnterEvent* e)
{
    // If the release went elsewhere, m_pressed would still be set; entering with the left button
    // up clears it, so the hover frame can show.
    if (!(QApplication::mouseButtons() & Qt::LeftButton))
        m_pressed = false;
    m_hover = true;
    update();
    QPushButton::enterEvent(e);
}

void CTraButton::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(e);
}

void CTraButton::mousePressEvent(QMouseEvent* e)
{
    m_pressed = true;
    QPushButton::mousePressEvent(e);
}

void CTraButton::mouseReleaseEvent(QMouseEvent* e)
{
    m_pressed = false;
    // The pointer may have been dragged off before the release, so hover is worked out from its
    // position.
    m_hover = rect().contains(e->position().toPoint());
    update();
    // Called last because it emits clicked, and the connected slots run inside it; the button's
    // own state is settled by then.
    QPushButton::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------------

int CountMessageLines(const QString& text, const QFontMetrics& metrics, int controlWidth)
{
    int lines = 0;
    for (const QString& piece : text.split(QLatin1Char('\n'))) {
        const int width = metrics.horizontalAdvance(piece);
        // Counts by width, not by word breaks. A piece 400 pixels wide in a label of 194 needs 3
        // lines, and an empty piece still takes one. The inner max keeps a zero width from
        // dividing by zero.
        lines += std::max(1, int(std::ceil(double(width) / std::max(1, controlWidth))));
    }
    return lines;
}

CMyMessageBox::CMyMessageBox(const QString& text, const QString& caption, QWidget* parent)
    : CSkinDialog(parent), m_text(text), m_caption(caption)
{
    setFixedSize(282, 170);
    m_button1 = new CTraButton(QStringLiteral("Yes"), this);
    m_button1->setGeometry(96, 120, 82, 30);
    // Makes Enter accept the box.
    m_button1->setDefault(true);
    m_button2 = new CTraButton(QStringLiteral("No"), this);
    m_button2->setGeometry(160, 120, 82, 30);
    m_button2->hide();
    m_close = new CTraButton(this);
    m_close->setGeometry(252, 2, 28, 28);
    m_icon = new CTraButton(this);
    m_icon->setGeometry(26, 54, 32, 32);
    m_icon->setFocusPolicy(Qt::NoFocus);
    // The icon is a button used only as a picture, so it lets the mouse through and takes no
    // focus.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel(this);
    m_label->setGeometry(76, 62, 194, 56);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Works once for each box, since a second pass would enlarge the window again. Text, kind and
// buttons therefore have to be set before DoModal.
void CMyMessageBox::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    // Without stretching, the 27-pixel frame keeps its size in the 28-pixel button.
    m_close->SetStretch(false);
    m_close->LoadImages(strips::Close, 27, 0);
    m_button1->LoadImages(strips::Button, 82, 0);
    m_button2->LoadImages(strips::Button, 82, 0);
    // The buttons speak the language of the texts in force ("auto" follows the system's).
    const bool english = !ChineseStrings();
    m_button1->setText(english ? QStringLiteral("YES") : QStringLiteral("确定"));
    m_button2->setText(english ? QStringLiteral("NO") : QStringLiteral("取消"));

    QFont textFont = songti(13, 300);
    m_label->setFont(textFont);
    m_label->setText(m_text);
    const QFontMetrics metrics(textFont);
    const int textHeight = CountMessageLines(m_text, metrics, m_label->width()) * metrics.height();
    const int before = m_label->height();
    m_label->resize(m_label->width(), textHeight + 10);
    int buttonsAt = 120;
    // Only text taller than the label's first height enlarges the window. Five lines of 18 make 90
    // against 56, so the window grows by 34 to 204 and the buttons move to 204 - 17 - 30 = 157.
    if (textHeight > before) {
        setFixedSize(width(), height() + textHeight - before);
        buttonsAt = height() - 17 - 30;
        m_button1->setGeometry(101, buttonsAt, 82, 30);
    }
    // The kind is added to the first icon id, so kinds and icon strips must keep the same order.
    // Any other kind leaves the icon empty.
    if (m_kind >= MB_KIND_INFO && m_kind <= MB_KIND_WARNING)
        m_icon->LoadImages(strips::IconInfo + m_kind, 32, 0);
    // Runs after the resizing because both buttons take the row found there; it replaces the place
    // given to a single button.
    if (m_yesNo) {
        m_button1->setGeometry(40, buttonsAt, 82, 30);
        m_button2->move(160, buttonsAt);
        m_button2->show();
    }
    setWindowTitle(m_caption);
}

int CMyMessageBox::DoModal()
{
    // A hook gets the box's data and its answer is returned as the dialog result; no window opens
    // and Prepare is not run.
    if (hook())
        return hook()({m_text, m_caption, m_kind, m_yesNo});
    Prepare();
    return exec();
}

// Returns the hook that was set before, so a caller can put it back later. An empty hook brings
// the window back.
CMyMessageBox::Hook CMyMessageBox::SetHook(Hook h)
{
    std::swap(hook(), h);
    return h;
}

void CMyMessageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintSkinFrame(p, rect(), m_caption);
}

void ShowMessage(const QString& text, int kind, const QString& caption)
{
    CMyMessageBox box;
    box.SetMessageText(text);
    box.SetCaption(caption);
    box.SetIconKind(kind);
    box.DoModal();
}

// The No button and the close button both reject, so either one returns false.
bool AskQuestion(const QString& text, int kind)
{
    CMyMessageBox box;
    box.SetMessageText(text);
    box.SetCaption(QStringLiteral("information"));
    box.SetIconKind(kind);
    box.SetYesNo();
    return box.DoModal() == QDialog::Accepted;
}

} // namespace sounder
