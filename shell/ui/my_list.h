#pragma once
// A report list whose rows can each have their own text colour (the message log).
#include <QHash>
#include <QTreeWidget>

class CMyList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CMyList(QWidget* parent = nullptr);

    // Gives the row its text colour (COLORREF) and redraws it.
    void SetItemColor(int row, unsigned colour);
    // The row's colour; rows without one are drawn in the list's normal text colour.
    bool ItemColor(int row, unsigned& colour) const;

private:
    QHash<int, unsigned> m_rowColours;
};

// COLORREF (0x00BBGGRR) as a Qt colour.
QColor ColorFromColorRef(unsigned colour);
