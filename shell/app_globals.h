#pragma once
// The program-wide objects of Kestrova. Nothing else in the program is global.
#include <cstdint>
#include <mutex>
#include <string>

// Number of the link message shared with the echo-sounder program.
extern const std::uint32_t g_uSounderLinkMsg;
// The main title; the single-instance check is named after it.
extern std::string g_strMainTitle;
// Guards the depth arrays shared by the depth intake and the record writer.
extern std::mutex g_DepthDataMutex;
// Set by the chart whenever user graphics change, cleared when they are saved.
extern int g_bGraphicsChanged;
// The chart's current mouse operation (1 local zoom, 2 pan, 3 reference point ... 16 bearing and
// distance); the chart view sets it, the frame's menus show it.
extern int g_nOperateMode;
// Snapping to reference points, switched from the frame's menu.
extern int g_bRefPointSnap;
