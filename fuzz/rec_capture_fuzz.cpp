// Receiver captures and what the satellite view makes of a fix; the first byte picks which:
//  - a REC capture (a date line, then GGA sentences and "$SEREC" depth lines) converted to a survey
//    record file through the survey's fix and record path, as "REC转ORG" does; its date line and
//    depth lines also read alone;
//  - a receiver's lines (LF apart) through GPS1, every fix shown as the satellite view shows it: the
//    position texts, the list of satellites, the sky plot's rings and places, the base-station start.
#include "acquisition/rec_to_org.h"
#include "acquisition/satellite_view.h"
#include "fuzz/survey_members.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kPlotRadius = 100;

void RecFile(std::string_view bytes)
{
    const auto rec = fuzz::WriteFile("LINE1.REC", bytes);
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t lf = rest.find('\n');
        const std::string_view line = rest.substr(0, lf);
        acquisition::ParseRecDateLine(line);
        std::vector<double> depths;
        acquisition::ParseSerecDepths(line, depths);
        for (double d : depths)
            fuzz::RequireFinite(d, "REC depth");
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    }
    fuzz::SurveyMembers m(rec.parent_path());
    m.m_ProjectSettings.dGMTTime = 8;
    fuzz::QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    acquisition::CRecToOrgConverter converter(survey, m.refs());
    converter.Convert({{rec, rec.parent_path() / "LINE1.org"}}, [](const std::filesystem::path&) { return true; });
}

void ShowFix(const OutGpsData& fix)
{
    acquisition::SatelliteRows(fix);
    const acquisition::SatelliteFixTexts texts = acquisition::SatelliteFixTextsOf(fix);
    acquisition::BaseStartTextsOf(texts);
    for (const SatelliteEntry& s : fix.arrSatellites) {
        int dx = 0, dy = 0;
        if (acquisition::SkyPlotsNumber(s.nNumber))
            acquisition::SkyOffset(s.nElevation, s.nAzimuth, kPlotRadius, dx, dy);
        acquisition::SkySecondIcons(s.nNumber);
    }
}

void ReceiverLines(std::string_view bytes)
{
    fuzz::SurveyMembers m(fuzz::FreshFolder());
    fuzz::QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    const devices::FixSubscription shown = m.m_arrFixListeners.subscribe([](const OutGpsData& fix, bool) { ShowFix(fix); });
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::string line(bytes.substr(0, lf)); // the port hands NUL-ended lines
        survey.OnGps1Data(reinterpret_cast<platform::WPARAM>(line.c_str()), platform::LPARAM(line.size()));
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    for (double mask : {-5.0, 0.0, 10.0, 45.0, 60.0, 90.0, 95.0})
        for (const auto& ring : acquisition::SkyRings(mask))
            acquisition::SkyRingInset(ring.elevation, kPlotRadius);
}

constexpr std::array kReaders{RecFile, ReceiverLines};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartSurveyProcess();
    return fuzz::RunPicked(kReaders, data, size);
}
