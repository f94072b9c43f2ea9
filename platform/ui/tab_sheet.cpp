/*
 * Keeps titles and pages in arrays until Show turns them into tabs, so a page added later needs
 * another Show. m_nCurrentPage follows the tab widget's own signal, so clicks on a tab reach it as
 * SetCurSel does.
 */
#include "platform/ui/tab_sheet.h"

CTabSheet::CTabSheet(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            m_nCurrentPage = index;
    });
}

CTabSheet::~CTabSheet()
{
    // The owner keeps its pages; take them out before the tab widget would delete them.
    for (int i = 0; i < m_nNumOfPages; ++i) {
        if (m_pages[i] && indexOf(m_pages[i]) >= 0) {
            removeTab(indexOf(m_pages[i]));
            // removeTab leaves the page a child of the tab widget's internals, which would still
            // delete it.
            m_pages[i]->setParent(nullptr);
        }
    }
}

int CTabSheet::AddPage(const QString& title, QWidget* page)
{
    if (m_nNumOfPages == kMaxPages || !page)
        return 0;
    m_titles[m_nNumOfPages] = title;
    m_pages[m_nNumOfPages] = page;
    ++m_nNumOfPages;
    return 1;
}

void CTabSheet::Show()
{
    for (int i = 0; i < m_nNumOfPages; ++i) {
        if (indexOf(m_pages[i]) < 0)
            addTab(m_pages[i], m_titles[i]);
    }
    m_nCurrentPage = 0;
    setCurrentIndex(0);
}

void CTabSheet::SetCurSel(int index)
{
    if (index < 0 || index >= count() || index == m_nCurrentPage)
        return;
    setCurrentIndex(index);
    m_nCurrentPage = index;
    widget(index)->setFocus();
}
