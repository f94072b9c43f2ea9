// A project's own files as opening a project reads them; the first byte picks which: the settings
// file (.tak) with its version line, the record-file list, the coordinate-parameter file (.apr), the
// control-point file (.adt) or the survey point list of a record file. Whatever a file holds, what a
// read takes is finite, and settings read are written back and read again unchanged in kind.
#include "fuzz/fuzz_support.h"
#include "project/project_version.h"
#include "project/survey_file_save.h"
#include "project/survey_point_list.h"

#include <array>

namespace {

void RequireFiniteSettings(const project::ProjectSettings& s)
{
    for (double v : {s.GPS1Anth, s.GPS2Anth, s.dGMTTime, s.dMapRotate, s.GPS1LimitAngle, s.GPS1Offsetx, s.GPS1Offsety,
                     s.GPS1Offseth, s.GPS1SurveyOffsetx, s.GPS1SurveyOffsety, s.GPS1SurveyOffseth, s.GPS2Offsetx,
                     s.GPS2Offsety, s.GPS2Offseth, s.GPS2SurveyOffsetx, s.GPS2SurveyOffsety, s.GPS2SurveyOffseth,
                     s.dInputCompass, s.dCompassCor, s.dSounderDelay, s.dBaseLat, s.dBaseLon, s.dBaseAlt, s.BaseAntH,
                     s.dRangeXs, s.dRangeYw, s.dRangeWidth, s.dRangeHeight, s.GraphScale, s.GraphX1, s.GraphY1,
                     s.GraphX2, s.GraphY2, s.GraphCellLength, s.dCircleRaduis})
        fuzz::RequireFinite(v, "project setting");
}

void RequireFiniteParameters(const ConvertPar& p)
{
    for (double v : {p.dDa, p.dDf, p.dTCenter, p.dTx, p.dTy, p.dTK, p.dTHeight, p.dTLat, p.dTAzimuth, p.dTLon1,
                     p.dTLon2, p.dTLat1, p.dTLat2, p.dFourX, p.dFourY, p.dFourA, p.dFourK, p.dSevenX, p.dSevenY,
                     p.dSevenZ, p.dSevenRx, p.dSevenRy, p.dSevenRz, p.dSevenK, p.dNiheA0, p.dNiheA1, p.dNiheA2,
                     p.dNiheA3, p.dNiheA4, p.dNiheA5, p.dNiheX0, p.dNiheY0})
        fuzz::RequireFinite(v, "coordinate parameter");
}

// The writer with its messages kept to itself (a refusal is an answer, not a fault).
struct Files {
    project::ProjectFrameData frame;
    project::CSurveyFileSave save{frame};
    explicit Files(const std::filesystem::path& file)
    {
        save.SetMessageSink([](const project::UserMessage&) {});
        frame.m_szProjectFolder = file.parent_path();
        frame.m_szDataFolder = frame.m_szProjectFolder / "Data";
    }
};

void ReadSettings(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("survey.tak", bytes);
    project::ReadProjectVersion(path, "2014.08.08");
    Files f(path);
    project::ProjectSettings settings;
    f.save.InitProjectSettingsDefaults(settings);
    if (f.save.ReadProjectSettings(path.parent_path(), path.filename().string(), &settings, false) != 1)
        return;
    RequireFiniteSettings(settings);
    for (const auto& offset : f.frame.m_MultiChnOffsets)
        for (float v : {offset.x, offset.y, offset.z})
            fuzz::RequireFinite(v, "channel offset");
    // What was read is written as the program writes it, and reads back.
    if (f.save.WriteProjectSettings(path.parent_path(), "again.tak", settings) == 1) {
        project::ProjectSettings again;
        f.save.ReadProjectSettings(path.parent_path(), "again.tak", &again, false);
    }
}

void ReadRecordList(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("survey.lst", bytes);
    Files f(path);
    f.save.ReadRecordList(path);
}

void ReadCoordPar(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("survey.apr", bytes);
    Files f(path);
    CoordPar par;
    if (f.save.ReadCoordParFile(path, &par) == 1)
        RequireFiniteParameters(par.convertPar);
}

void ReadControlPoints(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("survey.adt", bytes);
    Files f(path);
    if (f.save.ReadControlPointFile(path) != 1)
        return;
    for (const auto& p : f.frame.m_AdjustPoints)
        for (double v : {p.dSourceLat, p.dSourceLon, p.dSourceHgt, p.dSourcex, p.dSourcey, p.dSourceh, p.dKnowx,
                         p.dKnowy, p.dKnowh, p.dAnth})
            fuzz::RequireFinite(v, "control point");
}

void ReadPointList(std::string_view bytes)
{
    project::ReadPointListFile(fuzz::WriteFile("LINE1.org", bytes));
}

constexpr std::array kReaders{ReadSettings, ReadRecordList, ReadCoordPar, ReadControlPoints, ReadPointList};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunPicked(kReaders, data, size);
}
