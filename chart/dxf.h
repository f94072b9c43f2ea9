#pragma once
// CDXF: the chart's simple DXF writer. One ENTITIES section and nothing else (no HEADER, TABLES or
// BLOCKS), with the group-code lines exactly as the Windows program writes them (their differing
// leading blanks included); every line ends in CR LF, texts are GBK. The chart's east (y) is the
// DXF X and its north (x) the DXF Y.
//
// Entities carry no handle: a handle "0", which the older writer gave every POINT and TEXT, is
// refused by readers that check handles.
//
// The file is written beside its target and put in place by Close, so a failed export never leaves
// half a drawing.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "chart/survey_entities.h"
#include "platform/text.h"

namespace chart {

// A DXF angle (degrees counter-clockwise from east) as the chart's azimuth (degrees clockwise from
// north), and back: 450 - a reduced into (0, 360], so that 90 and 450 both give 360.
double DxfAzimuth(double angle);

class CDXF {
public:
    // Open flags.
    static constexpr unsigned modeWrite = 0x0001;
    static constexpr unsigned modeCreate = 0x1000;

    CDXF() = default;
    ~CDXF() = default;
    CDXF(const CDXF&) = delete;
    CDXF& operator=(const CDXF&) = delete;

    std::filesystem::path m_strFileName;

    // Nonzero when the file is open for writing; 0 when it cannot be created.
    int Open(unsigned flags);
    void WriteEntitiesBegin();
    void WritePoint(const RefPoint* point);
    // A rotation is written reduced into [0, 360); a level text (0 after the reduction) has none.
    void WriteText(SurveyText text);
    void WriteLine(SurveyLine line);
    // Open: a closed polyline carries its first vertex again at its end.
    void WritePolyline(CDrawSurveyBasePLine pline);
    // On layer "DSX"; the chart's clockwise run from start to end azimuth is the DXF's
    // counter-clockwise run from 450 - end to 450 - start.
    void WriteArc(SurveyArc arc);
    void WriteEntitiesEnd();
    // Puts the file in place; false when a write failed or it could not be (the target then stays
    // as it was).
    bool Close();

private:
    void line(std::string_view text);
    void lines(std::initializer_list<const char*> texts);

    platform::ReplacingFile m_file;
    std::string m_strLine;
};

} // namespace chart
