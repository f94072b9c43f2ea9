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
