#include "chart/dxf.h"

#include <cstdio>

namespace chart {
namespace {

std::string formatted(const char* format, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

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
    if (!(flags & modeWrite))
        return 0;
    return m_file.open(m_strFileName) ? 1 : 0;
}

void CDXF::line(std::string_view text)
{
    m_strLine.assign(text);
    m_strLine += platform::kCrLf;
    m_file.write(m_strLine);
}

void CDXF::WriteEntitiesBegin()
{
    for (const char* l : {"  0", "SECTION", "  2", "ENTITIES"})
        line(l);
}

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
    line(formatted("%f", text.size / 6.0));
    line("1");
    line(platform::utf8ToGbk(trimmedBlanks(text.text)));
    if (text.rotation > 0.000001) {
        line("  50");
        line(formatted("%.3f", text.rotation));
    }
}

void CDXF::WriteEntitiesEnd()
{
    for (const char* l : {"  0", "ENDSEC", "  0", "EOF"})
        line(l);
}

bool CDXF::Close()
{
    return m_file.commit();
}

} // namespace chart
