/*
 * Builds a dialog of tabbed pages, with its own tab strip and buttons, and a slider that paints
 * itself over its parent's background. The tab bar holds the current page: its change signal
 * switches the page stack, so both must list the pages in the same order. Adding a page lays the
 * whole sheet out again, and showing it selects the requested first page and centres the window.
 * Ok can be held back by a check and announces itself before closing, while the other two buttons
 * just reject.
 */
#include "sounder/ui/proper_sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionSlider>

#include "sounder/language.h"
#include "sounder/string_table.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/skin_dialog.h"

namespace sounder {
namespace {

// The sheet's geometry: the tabs sit below the title band, the buttons under the pages.
constexpr int kCloseSize = 27;
constexpr int kTabsTop = kSkinTitleHeight + 4;
constexpr int kMargin = 8;
constexpr int kButtonRow = 50;   // from the bottom edge to the buttons' top
constexpr QSize kButton{82, 30};

} // namespace

CMyTabCtrl::CMyTabCtrl(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
    // Without this the tabs would stretch to fill the bar, which layoutSheet makes as wide as the
    // pages.
    setExpanding(false);
}

QSize CMyTabCtrl::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    size.setWidth(std::max(size.width(), kMinTabWidth));
    return size;
}

void CMyTabCtrl::paintEvent(QPaintEvent*)
{
    // Every tab alike, selected or not: body colour and the text 14 px in, 5 px down.
    QPainter p(this);
    p.fillRect(rect(), QColor(kSkinBody));
    p.setFont(font());
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        p.fillRect(r, QColor(kSkinBody));
        p.setPen(palette().color(QPalette::WindowText));
        const QString text = tabText(i).left(63);
        p.drawText(QRect(r.left() + 14, r.top() + 5, r.width() - 14, r.height() - 5),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
        if (i == currentIndex()) {
            p.setPen(palette().color(QPalette::Highlight));
            // The base class paint is not called, so this line along the bottom edge is what marks
            // the current tab.
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
}

// Changes five roles of a copy; the other roles, such as the text colour the tabs use, stay as in
// the base palette.
QPalette CMyProperSheet::SkinPalette(const QPalette& base)
{
    QPalette palette = base;
    palette.setColor(QPalette::Highlight, QColor(127, 143, 158));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Shadow, QColor(255, 255, 255));
    palette.setColor(QPalette::Light, QColor(185, 194, 199));
    palette.setColor(QPalette::Window, QColor(kSkinBody));
    return palette;
}

CMyProperSheet::CMyProperSheet(const QString& caption, QWidget* parent, int firstPage)
    : CSkinDialog(parent), m_firstPage(firstPage)
{
    setWindowTitle(caption);
    setPalette(SkinPalette(palette()));

    m_tabs = new CMyTabCtrl(this);
    m_pages = new QStackedWidget(this);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    m_close = new CTraButton(this);
    m_close->SetStretch(false);
    m_close->LoadImages(strips::Close, kCloseSize, 0);
    m_close->setFocusPolicy(Qt::NoFocus);

    // In the language the program's texts are in.
    const bool english = !ChineseStrings();
    m_ok = new CTraButton(english ? QStringLiteral("Ok") : QStringLiteral("确定"), this);
    m_cancel = new CTraButton(english ? QStringLiteral("Cancel") : QStringLiteral("取消"), this);
    for (CTraButton* b : {m_ok, m_cancel})
        b->LoadImages(strips::Button, kButton.width(), 0);
    m_ok->setDefault(true);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A check that returns false keeps the sheet open with its entries. Otherwise applied goes out
    // before accept, so directly connected receivers run while the pages are still up and before
    // DoModal returns.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_acceptCheck && !m_acceptCheck())
            return;
        emit applied();
        accept();
    });
    // Holds until the first AddPage, which fixes the size from the pages.
    resize(400, 300);
}

int CMyProperSheet::AddPage(QWidget* page, const QString& caption)
{
    page->setAutoFillBackground(false);
    // The page goes in before its tab: the first addTab makes that tab current and signals at
    // once, and the stack must already have a page at that index.
    m_pages->addWidget(page);
    const int index = m_tabs->addTab(caption);
    layoutSheet();
    return index;
}

int CMyProperSheet::PageCount() const { return m_pages->count(); }
QWidget* CMyProperSheet::Page(int index) const { return m_pages->widget(index); }
int CMyProperSheet::ActiveIndex() const { return m_tabs->currentIndex(); }
// Goes through the tab bar so that strip and stack stay together. A valid first page still waiting
// for the first show replaces this choice.
void CMyProperSheet::SetActivePage(int index) { m_tabs->setCurrentIndex(index); }

void CMyProperSheet::layoutSheet()
{
    // The sheet is as large as its largest page, plus the title, the tab strip and the button row.
    QSize page(0, 0);
    for (int i = 0; i < m_pages->count(); ++i)
        page = page.expandedTo(m_pages->widget(i)->sizeHint()).expandedTo(m_pages->widget(i)->minimumSize());
    const int tabsHeight = m_tabs->sizeHint().height();
    // The second term is the least width, 2 * 82 + 3 * 8 + 60 = 248, which leaves room for both
    // buttons under a narrow page.
    const int width = std::max(page.width() + 2 * kMargin, 2 * kButton.width() + 3 * kMargin + 60);
    const int height = kTabsTop + tabsHeight + page.height() + kMargin + kButtonRow;
    setFixedSize(width, height);
    m_close->setGeometry(width - 2 - kCloseSize, 2, kCloseSize, kCloseSize);
    m_tabs->setGeometry(kMargin, kTabsTop, width - 2 * kMargin, tabsHeight);
    m_pages->setGeometry(kMargin, kTabsTop + tabsHeight, width - 2 * kMargin, page.height());
    // Ok and Cancel centred as a pair in the bottom row.
    const int gap = std::min(102, width - 2 * kButton.width() - 2 * kMargin);
    // At width 400 the gap is 102 and left is (400 - 164 - 102) / 2 = 67, so Cancel starts at 251
    // and ends 67 from the right edge. At the least width, 248, the gap shrinks to 68 and left is
    // 8.
    const int left = (width - 2 * kButton.width() - gap) / 2;
    m_ok->setGeometry(QRect(QPoint(left, height - kButtonRow + 10), kButton));
    m_cancel->setGeometry(QRect(QPoint(left + kButton.width() + gap, height - kButtonRow + 10), kButton));
}

int CMyProperSheet::DoModal()
{
    return exec();
}

void CMyProperSheet::showEvent(QShowEvent* e)
{
    // Pages are added after construction, so the index can be checked only now. It is then set to
    // -1, and a later show keeps the tab the user chose.
    if (m_firstPage >= 0 && m_firstPage < m_pages->count()) {
        m_tabs->setCurrentIndex(m_firstPage);
        m_firstPage = -1;
    }
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

// ---------------------------------------------------------------------------------------------

CMySliderCtrl::CMySliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setSingleStep(1);
    setPageStep(1);
    setTickInterval(1);
}

void CMySliderCtrl::takeSnapshot()
{
    QWidget* parent = parentWidget();
    m_snapshot = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // The body colour remains wherever the parent paints nothing, or when there is no parent.
    m_snapshot.fill(QColor(kSkinBody));
    if (!parent)
        return;
    // Only the parent's own background: its children (this slider among them) are not drawn.
    QPainter p(&m_snapshot);
    parent->render(&p, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
}

void CMySliderCtrl::paintEvent(QPaintEvent*)
{
    // Taken at the first paint rather than in the constructor, when size and place in the parent
    // are not yet settled; a null image means one is due.
    if (m_snapshot.isNull())
        takeSnapshot();
    QPainter p(this);
    p.drawImage(0, 0, m_snapshot);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &p, this);
}

} // namespace sounder
