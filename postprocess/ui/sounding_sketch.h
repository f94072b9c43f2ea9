#pragma once
// The sketch of a sounding that the help of the processing wizard's mode page explains: the water
// surface E above the level, the sounder's distance S to the bottom, the bottom's elevation H and
// its depth FS, and a datum B of the user's below the level.
#include <QPixmap>

namespace postprocess::ui {

QPixmap SoundingSketch();

} // namespace postprocess::ui
