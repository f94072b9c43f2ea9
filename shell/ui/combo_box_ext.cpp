/*
 * Offers line styles in a combo box that shows sample lines instead of text. The row number is the
 * only thing that identifies a style: the list's delegate and the closed box both pass it to the
 * same drawing helper, and the setter and getter translate it to and from the caller's line-style
 * code. The items' text is a mere blank, so the order of the rows carries the meaning.
 */
#include "shell/ui/combo_box_ext.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "shell/colour_rules.h"

Qt::PenStyle ComboItemPenStyle(int index)
{
    switch (index) {
    case 1: return Qt::DotLine;
    case 2: return Qt::DashLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    // Row 0 and any index outside 1 to 4 give a solid line.
    default: return Qt::SolidLine;
    }
}

namespace {

void drawSampleLine(QPainter& painter, const QRect& rect, int index)
{
    painter.setPen(QPen(Qt::black, 1, ComboItemPenStyle(index)));
    const int y = rect.center().y();
    painter.drawLine(rect.left() + 2, y, rect.right() - 2, y);
}

class LineStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        drawSampleLine(*painter, option.rect, index.row());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int icon = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
        // The height follows the style's small icon, not the font: a 16-pixel icon gives rows of
        // 21 pixels.
        return {QStyledItemDelegate::sizeHint(option, index).width(), icon + 5};
    }
};

} // namespace

CComboBoxExt::CComboBoxExt(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new LineStyleDelegate(this));
    // One item for each pen style of ComboItemPenStyle, rows 0 to 4; a further row would draw as
    // solid until a case is added there.
    for (int i = 0; i < 5; ++i)
        addItem(QStringLiteral(" "));
}

void CComboBoxExt::SetLineStyle(int code)
{
    setCurrentIndex(shell::LineStyleToComboIndex(code));
}

int CComboBoxExt::GetLineStyle() const
{
    return shell::ComboIndexToLineStyle(currentIndex());
}

void CComboBoxExt::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing selected the index is -1 and the field stays empty; without this test it would
    // show a solid line.
    if (currentIndex() >= 0) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        drawSampleLine(painter, field, currentIndex());
    }
}
