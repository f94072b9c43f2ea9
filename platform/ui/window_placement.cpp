/*
 * Measures the title bar and borders as the gaps between the outer and client rectangles and takes
 * them off the wanted frame before setting the geometry.
 */
#include "platform/ui/window_placement.h"

#include <QMargins>
#include <QWidget>

namespace platform::ui {

void PlaceWindowFrame(QWidget& window, const QRect& frame)
{
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                           outer.bottom() - client.bottom());
    window.setGeometry(frame.marginsRemoved(margins));
}

} // namespace platform::ui
