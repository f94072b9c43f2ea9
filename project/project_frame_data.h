#pragma once
// The members of the main frame that the project files are written from and read into. The frame
// holds them (it derives from this record), and the project-file writer reaches them through it.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "project/project_settings.h"

namespace project {

// One calibration control point.
struct AdjustPoint {
    double dSourceLat = 0.0;
    double dSourceLon = 0.0;
    double dSourceHgt = 0.0;
    double dSourcex = 0.0;
    double dSourcey = 0.0;
    double dSourceh = 0.0;
    double dKnowx = 0.0;
    double dKnowy = 0.0;
    double dKnowh = 0.0;
    int nAntMode = 0;
    double dAnth = 0.0;
};

// One channel of the multi-channel offsets text of the project settings.
struct MultiChnOffset {
    int nChannel = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int nUse = 0;
};

struct ProjectFrameData {
    std::string m_szSoftVersion;
    ProjectSettings m_ProjectSettings;

    double m_dShipDraft = 0.0;
    int m_bShowDraftLine = 0;
    int m_nGPS1PtCount = 0;
    int m_nGPS2PtCount = 0;
    // Record-file name stem of the receiver that recorded last ("_2" marks GPS2).
    std::string m_szLastRecordStem;
    std::array<MultiChnOffset, 16> m_MultiChnOffsets{};

    int m_nAdjustNumber = 0;
    std::array<AdjustPoint, 3> m_AdjustPoints{};

    std::filesystem::path m_szProjectFolder;
    std::filesystem::path m_szDataFolder;
    // Record files the chart shows as tracks.
    std::vector<std::filesystem::path> m_arrRecordFiles;
};

} // namespace project
