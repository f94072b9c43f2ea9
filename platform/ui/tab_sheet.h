#pragma once
// A tab control that holds up to 16 page widgets and shows the selected one. The pages stay their
// owner's: the sheet never deletes them.
#include <QTabWidget>

class CTabSheet : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 16;

    explicit CTabSheet(QWidget* parent = nullptr);
    ~CTabSheet() override;

    // Stores the page as the next tab; 0 when 16 pages are held, else 1.
    int AddPage(const QString& title, QWidget* page);
    // Puts the stored pages into their tabs and shows page 0.
    void Show();
    // Nothing when the index is out of range or current; otherwise shows that page and focuses it.
    void SetCurSel(int index);
    int GetCurSel() const { return m_nCurrentPage; }
    int PageCount() const { return m_nNumOfPages; }

private:
    QString m_titles[kMaxPages];
    QWidget* m_pages[kMaxPages] = {};
    int m_nNumOfPages = 0;
    int m_nCurrentPage = 0;
};
