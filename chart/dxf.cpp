/*
 * Writes chart entities as DXF text, in which a line with a group code is followed by a line with
 * its value. Call Open with modeWrite, then WriteEntitiesBegin, the entities, WriteEntitiesEnd and
 * Close. All output passes through line, which ends each line with CR LF. DXF puts the east
 * coordinate first, so y goes under code 10 and x under 20.
 */
#include "chart/dxf.h"

#include <cmath>
#include <cstdio>

namespace chart {
namespace {

std::string formatted(const char* format, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Only outer spaces and tabs go; a text made of nothing else becomes empty.
std::string trimmedBlanks(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

} // namespace

int CDXF::Open(unsigned flags)
{
    // Without the write flag the file is not touched and the result is 0, the same as for a failed
    // open.
    if (!(flags & modeWrite))
        return 0;
    return m_file.open(m_strFileName) ? 1 : 0;
}

void CDXF::line(std::string_view text)
{
    // The member serves as a reused buffer; its former content is lost at each call.
    m_strLine.assign(text);
    m_strLine += platform::kCrLf;
    m_file.write(m_strLine);
}

void CDXF::WriteEntitiesBegin()
{
    for (const char* l : {"  0", "SECTION", "  2", "ENTITIES"})
        line(l);
}

// The pointer is used unchecked and must not be null.
void CDXF::WritePoint(const RefPoint* point)
{
    for (const char* l : {" 0", "POINT", " 8", "0", " 10"})
        line(l);
    line(formatted("%.3f", point->point.y));
    line(" 20");
    line(formatted("%.3f", point->point.x));
    line("30");
    line(formatted("%.3f", point->point.z));
}

void CDXF::WriteText(SurveyText text)
{
    for (const char* l : {"  0", "TEXT", "  8", "0", "  10"})
        line(l);
    line(formatted("%.4f", text.anchor.y));
    line("  20");
    line(formatted("%.4f", text.anchor.x));
    for (const char* l : {"  30", "0.0", "  40"})
        line(l);
    // Code 40 is the text height: size 12 is written as 2.000000.
    line(formatted("%f", text.size / 6.0));
    line("1");
    line(platform::utf8ToGbk(trimmedBlanks(text.text)));
    // fmod keeps the sign, so -90 needs the added turn to become 270, while 725 becomes 5. A
    // rotation of 0 or a non-finite one writes no code 50.
    double rotation = std::fmod(text.rotation, 360.0);
    if (rotation < 0.0)
        rotation += 360.0;
    if (rotation != 0.0 && std::isfinite(rotation)) {
        line("  50");
        line(formatted("%.3f", rotation));
    }
}

void CDXF::lines(std::initializer_list<const char*> texts)
{
    for (const char* l : texts)
        line(l);
}

void CDXF::WriteLine(SurveyLine l)
{
    lines({"  0", "LINE", "  8", "0", "  10"});
    line(formatted("%.4f", l.start.y));
    line("  20");
    line(formatted("%.4f", l.start.x));
    lines({"  30", "0", "  11"});
    line(formatted("%.4f", l.end.y));
    line("  21");
    line(formatted("%.4f", l.end.x));
    lines({"  31", "0"});
}

void CDXF::WritePolyline(CDrawSurveyBasePLine p)
{
    // Code 66 with value 1 announces that vertices follow; SEQEND ends them, and is written even
    // when there are none.
    lines({"  0", "POLYLINE", "  8", "0", "  66", "1", "  10", "0", "  20", "0", "  30", "0", "  40", "0", "  41", "0"});
    for (const XY& v : p.vertices) {
        lines({"0", "VERTEX", "8", "0", "10"});
        line(formatted("%.3f", v.y));
        line("20");
        line(formatted("%.3f", v.x));
        lines({"30", "0", "40", "0", "41", "0"});
    }
    lines({"0", "SEQEND", "8", "0"});
}

double DxfAzimuth(double angle)
{
    // Turns a clockwise angle from north into a counter-clockwise one from east, within (0, 360]:
    // 0 gives 90, 180 gives 270, and 90 gives 360 rather than 0.
    const double a = std::fmod(450.0 - angle, 360.0);
    return a <= 0.0 ? a + 360.0 : a;
}

void CDXF::WriteArc(SurveyArc a)
{
    lines({"  0", "ARC", "100", "AcDbEntity", " 39", "0", "  8", "DSX", "  6", "Continuous", "100", "AcDbCircle", " 10"});
    line(formatted("%.5f", a.centre.y));
    line(" 20");
    line(formatted("%.5f", a.centre.x));
    lines({" 30", "0.0", " 40"});
    line(formatted("%.5f", a.radius));
    lines({"100", "AcDbArc", " 50"});
    // DXF arcs run counter-clockwise, so the ends swap: azimuths 0 to 90 are written as start 360
    // and end 90.
    line(formatted("%.5f", DxfAzimuth(a.endAzimuth)));
    line(" 51");
    line(formatted("%.5f", DxfAzimuth(a.startAzimuth)));
}

void CDXF::WriteEntitiesEnd()
{
    for (const char* l : {"  0", "ENDSEC", "  0", "EOF"})
        line(l);
}

bool CDXF::Close()
{
    // The write methods return nothing, so after Open this is the only result a caller gets.
    return m_file.commit();
}

} // namespace chart
