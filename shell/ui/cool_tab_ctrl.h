#pragma once
// A self-drawn tab window that switches between page widgets: tabs at the top or the bottom, tab
// icons, shortened titles, equal-width tabs. The frame's information bar is built on it.
#include <QIcon>
#include <QList>
#include <QWidget>

struct CoolTabPage {
    QWidget* pWnd = nullptr;
    bool bOwned = true;
    QString strTitle;
    QIcon hIcon;
    QRect rect; // the tab's rectangle, set by the layout
};

class CCoolTabCtrl : public QWidget {
    Q_OBJECT
public:
    enum Style { TabTop = 1, TabBottom = 2, EqualWidth = 4, Sliding = 8 };
    static constexpr int kTabHeight = 23;

    explicit CCoolTabCtrl(QWidget* parent = nullptr);
    ~CCoolTabCtrl() override;

    // Style: the low four bits (1 when they are 0).
    bool Create(int style, const QRect& rect, QWidget* parent, int id);
    // Adds a page that the control owns from now on; false without a page.
    bool AddDialogPage(QWidget* page, const QString& title, const QIcon& icon = QIcon());
    // Adds a page window; the control moves it into the page area and hides it.
    CoolTabPage* AppendPage(QWidget* page, const QString& title, const QIcon& icon = QIcon());
    // Nothing when the index is the active page. An index past the last page hides the active page
    // and leaves the active index alone.
    void SelectPage(int index);
    // After the pages are added: lays out and activates the current page (0 when none).
    void RefreshLayout();
    void LayoutTabs();

    int CurrentPage() const { return m_nCurPage; }
    int PageCount() const { return int(m_listPages.size()); }
    const CoolTabPage& Page(int index) const { return *m_listPages.at(index); }
    int TabStyle() const { return m_nTabStyle; }
    QRect PageArea() const;

    // The title as it fits into `width` pixels: shortened two characters at a time, at most ten
    // times, then two more removed and "..." appended when any shortening took place.
    static QString FitTitle(const QString& title, const QFontMetrics& metrics, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<CoolTabPage*> m_listPages;
    int m_nTabStyle = TabBottom;
    int m_nBorderStyle = 1;
    int m_nCurPage = -1;
    QFont m_fontTab;
};
