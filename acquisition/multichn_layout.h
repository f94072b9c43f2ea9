#pragma once
// The slots of the multi-channel configuration dialog: how many channels it shows for a layout,
// and where each slot sits across the drawing.
namespace acquisition {

inline constexpr int kMultiChnSlots = 8;
// The channel counts the dialog's count list offers: up to the sounder's 16.
inline constexpr int kMultiChnCounts = 16;

// The channel count shown: the layout's entries, at most the dialog's eight slots (a layout with
// more keeps its other channels untouched); 8 for a count that is no count.
int MultiChnShownCount(int entries);
// The count the count list shows: the layout's entries up to 16, else 8.
int MultiChnListedCount(int entries);

// The centre of slot i (0-based) of `count` spread symmetrically over a drawing `width` wide.
int MultiChnSlotCentre(int slot, int count, int width);

} // namespace acquisition
