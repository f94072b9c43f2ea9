#pragma once
// The settings of a survey project: descriptive texts, instrument ports and models, data formats
// and offsets, recording rules, base station, working area, the chart's view transform, display
// switches, the network rover link and the multi-channel layout. The field names are the keys of
// the project settings file. Texts are UTF-8.
//
// The numeric fields are filled by InitProjectSettingsDefaults, by the settings-file reader or by
// copying; the constructor leaves them zero.
#include <string>

#include "project/multichn_config.h"

namespace project {

struct ProjectBaseInfo {
    std::string strProjName;
    std::string strConstructCo;
    std::string strConstructAdr;
    std::string timeConstruct;
    std::string strOperateName;
    std::string strOther;
    std::string strProjFileName;
    std::string strProjFilePath;
    std::string timeCreate;
    std::string timeModify;
};

struct DataSaveConfig {
    int GPS1Condition = 0; // 0 single point, 1 differential, 2 fixed
    int GPS1Mode = 0;      // 0 by time, 1 by distance, 2 by hand
    double GPS1Dis = 0.0;  // metres
    int GPS1Time = 0;      // milliseconds
    int GPS2Collect = 0;
    int GPS2SaveSync = 0;
    int GPS2Condition = 0;
    int GPS2Mode = 0;
    double GPS2Dis = 0.0;
    int GPS2Time = 0;
    int DeepMode = 0; // 0 instantaneous, 1 shallowest, 2 deepest, 3 average
    std::string strSaveFileName;
    std::string strSaveFilePath;
    int nGPS1PtNo = 0;
    int nGPS2PtNo = 0;
    int nGPS1GetPtNameMode = 0;
    int nGPS2GetPtNameMode = 0;
    int nSavePtCount = 0;
    int bUnlimitSave = 0;
};

// One serial line: port number (COM n), baud, parity and stop-bit codes, data bits, DTR and RTS.
#define PROJECT_PORT_BLOCK(p)                                                                          \
    int n##p##Port = 0;                                                                                \
    int n##p##Bandrate = 0;                                                                            \
    int n##p##Parity = 0;                                                                              \
    int n##p##Bytesize = 0;                                                                            \
    int n##p##Stopbit = 0;                                                                             \
    int n##p##DTR = 0;                                                                                 \
    int n##p##RTS = 0;

struct ProjectSettings {
    int bConverting = 0;    // raw records are being converted; not stored
    int nOpenFailCount = 0; // consecutive record-file failures; not stored
    std::string szSoftVersion;
    ProjectBaseInfo BaseInfo;
    int nPlaneNihe = 0;
    int nCurveNihe = 0;
    int nGPS1Use = 0;
    int nGPS2Use = 0;
    int nGps1SBASFormat = 0;
    int nGps2SBASFormat = 0;
    int nSounderUse = 0;
    int nCompassUse = 0;
    int nFixboxUse = 0;
    int nSlopeUse = 0;
    int nMiniLPSUse = 0;
    PROJECT_PORT_BLOCK(Gps1)
    PROJECT_PORT_BLOCK(Gps2)
    PROJECT_PORT_BLOCK(Sounder)
    PROJECT_PORT_BLOCK(Compass)
    PROJECT_PORT_BLOCK(Fixbox)
    PROJECT_PORT_BLOCK(Other)
    PROJECT_PORT_BLOCK(Height)
    PROJECT_PORT_BLOCK(MiniLPS)
    int nSlopeType = 0;
    int nUseDefStrUse = 0;
    PROJECT_PORT_BLOCK(UseDefStr)
    std::string szUseDefStrInter;
    std::string szUseDefStrFormat;
    int nGPS1Type = 0;
    int nGPS2Type = 0;
    int nGPS1Frequency = 0;
    int nGPS2Frequency = 0;
    double GPS1Anth = 0.0;
    double GPS2Anth = 0.0;
    double dGMTTime = 0.0;
    double dMapRotate = 0.0;
    int nGPS1DifFormat = 0;
    int nGPS2DifFormat = 0;
    double GPS1LimitAngle = 0.0;
    int nGPS1Format = 0;
    int nGPS2Format = 0;
    int nSounderType = 0;
    int nCompassType = 0;
    int nFixboxType = 0;
    double GPS1Offsetx = 0.0, GPS1Offsety = 0.0, GPS1Offseth = 0.0;
    double GPS1SurveyOffsetx = 0.0, GPS1SurveyOffsety = 0.0, GPS1SurveyOffseth = 0.0;
    double GPS2Offsetx = 0.0, GPS2Offsety = 0.0, GPS2Offseth = 0.0;
    double GPS2SurveyOffsetx = 0.0, GPS2SurveyOffsety = 0.0, GPS2SurveyOffseth = 0.0;
    int bInputCompass = 0;
    double dInputCompass = 0.0; // packed dd.mmss
    double dCompassCor = 0.0;   // packed dd.mmss
    double dSounderDelay = 0.0;
    int nOtherUse = 0;
    int nSounderFormat = 0;
    int nCompassFormat = 0;
    int nFixboxFormat = 0;
    int nFixcommandtype = 0;
    std::string szfixcommand;
    DataSaveConfig SaveConfig;
    double dBaseLat = 0.0;
    double dBaseLon = 0.0;
    double dBaseAlt = 0.0;
    std::string szBaseID;
    int BaseFormat = 0;
    int BaseInter = 0;
    double BaseAntH = 0.0;
    int nDisRange = 0;
    double dRangeXs = 0.0;
    double dRangeYw = 0.0;
    double dRangeWidth = 0.0;
    double dRangeHeight = 0.0;
    int nRangeScale = 0;    // the chart's m_nMapScale
    double GraphScale = 0.0; // m_dViewScale, world units per pixel
    double m_dViewRotation = 0.0; // not stored
    double GraphX1 = 0.0;    // m_dViewOriginX
    double GraphY1 = 0.0;    // m_dViewOriginY
    double GraphX2 = 0.0;    // m_dScreenOriginX
    double GraphY2 = 0.0;    // m_dScreenOriginY
    int GraphCellPixel = 0;  // m_nScaleBarPixels
    double GraphCellLength = 0.0; // m_dScaleBarLength
    int nSbxSel = 0;
    int nSbxBaud = 0;
    int bShowTrack = 0;
    int bShowTrackLine = 0;
    int bFilter = 0;
    int bShowPtName = 0;
    std::string szMultichannel;
    int bAutoStart = 0;
    int bShowNode = 0;
    int bAutoChangeChannel = 0;
    int nSlopeOutput = 0;
    std::string szCrossfile;
    int nHeadingSmooth = 0;
    int nPosSmooth = 0;
    int bNetSend = 0;
    std::string strIP;
    int lport = 0;
    std::string strRoverID;
    int bDisplayCircle = 0;
    double dCircleRaduis = 0.0;
    MultiChnConfig MultiChn;
};

#undef PROJECT_PORT_BLOCK

// Defaults of a new network rover link.
inline constexpr const char* kDefaultServerIp = "192.168.1.100";
inline constexpr const char* kDefaultRoverId = "KS0000001";

} // namespace project
