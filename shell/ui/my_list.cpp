/*
 * Keeps row colours beside the tree items, so a colour can be looked up by row number.
 */
#include "shell/ui/my_list.h"

#include <QHeaderView>

QColor ColorFromColorRef(unsigned colour)
{
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

CMyList::CMyList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void CMyList::SetItemColor(int row, unsigned colour)
{
    // Stored even when the row has no item yet; only an existing item is painted.
    m_rowColours.insert(row, colour);
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        for (int column = 0; column < columnCount(); ++column)
            item->setForeground(column, ColorFromColorRef(colour));
    }
}

bool CMyList::ItemColor(int row, unsigned& colour) const
{
    auto it = m_rowColours.find(row);
    if (it == m_rowColours.end())
        return false;
    colour = *it;
    return true;
}
