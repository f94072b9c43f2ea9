/*
 * Keeps one colour per list item and lets a delegate paint the item from it. The list's methods
 * store the colour in the item's data under a role of its own, and the delegate reads it back
 * through the model index at each paint, so both sides must agree on that role. Colour 0 doubles
 * as the mark for no colour: such an item, black included, goes to the standard painting.
 */
#include "shell/ui/color_list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "shell/ui/my_list.h"

namespace {

constexpr int kColourRole = Qt::UserRole + 1;

// Draws an item in its own colour: a selected item is filled with the colour and written in its
// inverse; an item without a colour looks like a plain list item.
class ColourItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto colour = index.data(kColourRole).toUInt();
        if (colour == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const bool enabled = option.state & QStyle::State_Enabled;
        painter->save();
        painter->fillRect(option.rect, selected ? ColorFromColorRef(colour) : option.palette.base().color());
        // Selection is tested first, so a disabled item that is selected still gets the inverse
        // colour; the palette's disabled text colour applies only to an unselected one.
        QColor text = ColorFromColorRef(colour);
        if (selected)
            text = ColorFromColorRef(shell::InvertColor(colour));
        else if (!enabled)
            text = option.palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(text);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine |
                              Qt::TextExpandTabs, index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(text, 1, Qt::DotLine));
            // A rectangle outlined with a one-pixel pen reaches one pixel past its size, so it is
            // reduced to stay inside the item.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // One line of text: the height of a menu's check mark.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height() + 2);
        return size;
    }
};

} // namespace

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent)
{
    // The view does not take ownership of a delegate; the parent given here deletes it.
    setItemDelegate(new ColourItemDelegate(this));
    setUniformItemSizes(true);
}

int CColorListBox::AddString(const QString& text, shell::ColorRef colour)
{
    return InsertString(count(), text, colour);
}

int CColorListBox::InsertString(int index, const QString& text, shell::ColorRef colour)
{
    // An index equal to count() is valid and appends, which AddString relies on.
    if (index < 0 || index > count())
        return -1;
    auto* item = new QListWidgetItem(text);
    item->setData(kColourRole, colour);
    insertItem(index, item);
    return index;
}

bool CColorListBox::SetItemColor(int index, shell::ColorRef colour)
{
    QListWidgetItem* it = item(index);
    if (!it)
        return false;
    it->setData(kColourRole, colour);
    return true;
}

shell::ColorRef CColorListBox::ItemColor(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(kColourRole).toUInt() : 0;
}
