/*
 * Switches between page widgets by a strip of tabs that it lays out, paints and hit-tests itself.
 * Pages are added first, then RefreshLayout places the tabs and shows a page; from then on mouse
 * presses go through SelectPage, and each resize lays everything out again. LayoutTabs stores a
 * rectangle in each page entry, which both painting and the mouse test read, so it has to run
 * before either can find a tab. PageArea is the one source for page geometry and for the border
 * drawn around it.
 */
#include "shell/ui/cool_tab_ctrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/string_table.h"

CCoolTabCtrl::CCoolTabCtrl(QWidget* parent) : QWidget(parent)
{
    const auto face = kestrova::strings::k61225;
    m_fontTab = QFont(QString::fromUtf8(face.data(), qsizetype(face.size())));
    m_fontTab.setPixelSize(12);
    setFont(m_fontTab);
    setCursor(Qt::ArrowCursor);
}

CCoolTabCtrl::~CCoolTabCtrl()
{
    // Deleting a page widget also takes it out of this control's child list, so the base
    // destructor does not delete it a second time. The entries themselves belong to the list and
    // go in either case.
    for (CoolTabPage* page : m_listPages) {
        if (page->bOwned)
            delete page->pWnd;
        delete page;
    }
}

bool CCoolTabCtrl::Create(int style, const QRect& rect, QWidget* parent, int id)
{
    // Style 0x16 keeps 6, bottom tabs of equal width. Top or bottom is decided by the TabBottom
    // bit alone, so EqualWidth without it gives tabs at the top. The style is stored before the
    // geometry, since a resize lays the tabs out by it.
    m_nTabStyle = (style & 0xF) ? (style & 0xF) : TabTop;
    setParent(parent);
    setGeometry(rect);
    setObjectName(QStringLiteral("tabs%1").arg(id));
    show();
    return true;
}

bool CCoolTabCtrl::AddDialogPage(QWidget* page, const QString& title, const QIcon& icon)
{
    // AppendPage uses the widget at once, so null has to be turned away here.
    if (!page)
        return false;
    AppendPage(page, title, icon)->bOwned = true;
    return true;
}

CoolTabPage* CCoolTabCtrl::AppendPage(QWidget* page, const QString& title, const QIcon& icon)
{
    auto* entry = new CoolTabPage;
    entry->pWnd = page;
    // The structure's default is owned, so the flag is cleared here and set again only by
    // AddDialogPage. The returned entry stays valid until the control is destroyed, because the
    // list holds pointers.
    entry->bOwned = false;
    entry->strTitle = title;
    entry->hIcon = icon;
    page->setParent(this);
    page->setGeometry(PageArea());
    page->hide();
    m_listPages.append(entry);
    return entry;
}

QRect CCoolTabCtrl::PageArea() const
{
    // A 200 by 300 control with bottom tabs and border style 1 first gives 2,2 to 197,297; the
    // bottom then moves to 299 - 23 = 276, and the inset of 2 leaves 4,4 to 195,274.
    QRect area = rect().adjusted(2, 2, -2, -2);
    if (m_nTabStyle & TabBottom)
        area.setBottom(rect().bottom() - kTabHeight);
    else
        area.setTop(rect().top() + kTabHeight);
    const int inset = m_nBorderStyle + 1;
    return area.adjusted(inset, inset, -inset, -inset);
}

void CCoolTabCtrl::SelectPage(int index)
{
    if (index == m_nCurPage)
        return;
    if (m_nCurPage >= 0 && m_nCurPage < PageCount())
        m_listPages[m_nCurPage]->pWnd->hide();
    if (index < 0 || index >= PageCount())
        return;
    m_nCurPage = index;
    QWidget* page = m_listPages[index]->pWnd;
    page->setGeometry(PageArea());
    page->show();
    update();
}

void CCoolTabCtrl::RefreshLayout()
{
    LayoutTabs();
    // Clearing the index gets past SelectPage's early return for the active page, so the page is
    // placed and shown again. With no pages the index stays at -1.
    const int page = m_nCurPage >= 0 ? m_nCurPage : 0;
    m_nCurPage = -1;
    SelectPage(page);
    update();
}

void CCoolTabCtrl::LayoutTabs()
{
    const int count = PageCount();
    if (count == 0)
        return;
    const QRect client = rect();
    QRect strip;
    if (m_nTabStyle & TabBottom)
        strip = QRect(QPoint(client.left() + 6, client.bottom() + 1 - kTabHeight), QPoint(client.right() - 6, client.bottom()));
    else
        strip = QRect(QPoint(client.left() + 2, client.top()), QPoint(client.right() - 6, client.top() + kTabHeight));

    const QFontMetrics metrics(m_fontTab);
    QList<int> widths;
    int total = 0;
    for (const CoolTabPage* page : m_listPages) {
        // The 9 pixels cover the margins that painting leaves around the title, 5 on the left and
        // 2 on the right, with 2 to spare; 18 makes room for the icon. A tab of this natural width
        // therefore shows its title uncut. Equal widths round down: 188 pixels for 3 tabs give 62
        // each.
        int w = (m_nTabStyle & EqualWidth) ? strip.width() / count
                                           : metrics.horizontalAdvance(page->strTitle) + 9 + (page->hIcon.isNull() ? 0 : 18);
        widths.append(w);
        total += w;
    }
    int x = strip.left();
    if (!(m_nTabStyle & EqualWidth) && total > strip.width()) {
        // Too wide: tabs wider than their left neighbour share the strip equally.
        for (int i = 0; i < count; ++i) {
            int w = widths[i];
            if (i > 0 && w > widths[i - 1])
                w = strip.width() / count;
            m_listPages[i]->rect = QRect(x, strip.top(), w + 1, strip.height());
            x += w + 1;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            m_listPages[i]->rect = QRect(x, strip.top(), widths[i], strip.height());
            x += widths[i];
        }
    }
    // Hidden pages are resized too, so each already fits the area when it is selected.
    for (CoolTabPage* page : m_listPages)
        page->pWnd->setGeometry(PageArea());
}

QString CCoolTabCtrl::FitTitle(const QString& title, const QFontMetrics& metrics, int width)
{
    QString text = title;
    int shortenings = 0;
    // A 12-character title that needs two rounds drops to 8, then to 6 plus the dots. chop() past
    // the start just empties the text, so a single letter that does not fit becomes "...".
    while (metrics.horizontalAdvance(text) > width && shortenings < 10 && !text.isEmpty()) {
        text.chop(2);
        ++shortenings;
    }
    if (shortenings > 0) {
        text.chop(2);
        text += QStringLiteral("...");
    }
    return text;
}

void CCoolTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    p.setFont(m_fontTab);

    // Page border: white top-left, black bottom-right; the double style adds an inner frame.
    QRect area = PageArea().adjusted(-(m_nBorderStyle + 1), -(m_nBorderStyle + 1), m_nBorderStyle, m_nBorderStyle);
    // The second colour is drawn last and so takes the two corners that both pairs of lines share.
    auto frame3d = [&p](QRect r, QColor topLeft, QColor bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    frame3d(area, Qt::white, Qt::black);
    if (m_nBorderStyle == 2)
        frame3d(area.adjusted(1, 1, -1, -1), pal.color(QPalette::Button), pal.color(QPalette::Dark));

    const QColor shadow = pal.color(QPalette::Dark);
    const bool bottom = m_nTabStyle & TabBottom;
    for (int i = 0; i < PageCount(); ++i) {
        const CoolTabPage& page = *m_listPages[i];
        QRect r = page.rect;
        const bool active = i == m_nCurPage;
        if (bottom) {
            // Bottom tabs start two pixels below the page border's lower line. Raising the active
            // one by two paints over that line, which joins the tab to its page.
            r.setTop(r.top() - (active ? 2 : 0));
            if (!active)
                r.setBottom(r.bottom() - 1);
        } else {
            if (!active)
                r.setTop(r.top() + 2);
            else
                r.setBottom(r.bottom() + 1);
        }
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(Qt::white);
        p.drawLine(r.topLeft(), r.bottomLeft());
        if (!bottom)
            p.drawLine(r.topLeft() + QPoint(2, 0), r.topRight());
        p.setPen(shadow);
        p.drawLine(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0));
        if (bottom)
            p.drawLine(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(1, 1));
        p.setPen(Qt::black);
        p.drawLine(r.topRight(), r.bottomRight() - QPoint(0, bottom ? 1 : 0));
        if (bottom)
            p.drawLine(r.bottomLeft(), r.bottomRight() - QPoint(1, 0));

        QRect textArea(QPoint(r.left() + 5, r.top()), QPoint(r.right() - 2, r.bottom()));
        // The icon is dropped when 16 pixels or fewer are left, and the title then uses the whole
        // width.
        if (textArea.width() > 16 && !page.hIcon.isNull()) {
            page.hIcon.paint(&p, QRect(r.left() + 5, r.top() + 3, 16, 16));
            textArea.setLeft(textArea.left() + 18);
        }
        p.setPen(pal.color(QPalette::ButtonText));
        const QString title = FitTitle(page.strTitle, QFontMetrics(m_fontTab), textArea.width());
        p.drawText(QRect(textArea.left(), r.top() + 5, textArea.width(), r.height() - 5), Qt::AlignLeft | Qt::AlignTop, title);
    }
}

void CCoolTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutTabs();
    update();
}

void CCoolTabCtrl::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < PageCount(); ++i) {
        // The test uses the layout rectangles, not the slightly shifted ones painted for active
        // and inactive tabs. Any mouse button selects.
        if (m_listPages[i]->rect.contains(event->position().toPoint())) {
            SelectPage(i);
            update();
            break;
        }
    }
    QWidget::mousePressEvent(event);
}
