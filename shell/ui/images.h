#pragma once
// Kestrova's own pictures, drawn at run time: the splash and About picture, the message-log level
// images and the toolbar buttons.
#include <QIcon>
#include <QPixmap>

namespace shell::ui {

// The picture of the splash window and the About box.
QPixmap SplashPicture();
// Image `index` of the message-log level images (16 x 16).
QIcon LevelImage(int index);
// The toolbar image of a command (24 x 24).
QIcon CommandIcon(int id);

} // namespace shell::ui
