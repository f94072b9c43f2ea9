#pragma once
// Placing a top-level window by its outer rectangle, title bar and borders included, the way the
// programs share the screen between them.
#include <QRect>

class QWidget;

namespace platform::ui {

// Moves and sizes the window so that its frame covers `frame`. The client area is what QWidget's
// geometry sets, so the frame's margins are taken off; a window that is not on screen yet has no
// frame to measure and gets `frame` as its client area.
void PlaceWindowFrame(QWidget& window, const QRect& frame);

} // namespace platform::ui
