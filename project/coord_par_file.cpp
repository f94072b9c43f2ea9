// The coordinate-parameter file (.apr) and the control-point file (.adt).
#include <string>

#include "project/config_file.h"
#include "project/number_text.h"
#include "project/settings_visitors.h"
#include "project/survey_file_save.h"

namespace project {
namespace {

// One list of sections and keys serves both directions: the writer takes each field's value and
// the reader fills it, hence the non-const p. A section call governs the keys after it. Keys are
// found by the first occurrence of their text, so a key that begins a longer one has to come first
// in its section: dTLat stands before dTLat1, or a search for it would stop at dTLat1.
template <class V>
void visitConvertPar(V& v, ConvertPar& p)
{
    v.section("DatumPar");
    v.text("szSysName", p.szSysName);
    v.text("szDatumName", p.szDatumName);
    v.fixed("dDa", p.dDa, 6);
    // An inverse flattening such as 298.257222101 has nine decimals, which the 10 places here
    // keep.
    v.fixed("dDf", p.dDf, 10);

    v.section("ProjectPar");
    v.integer("nTMode", p.nTMode);
    v.fixed("dTCenter", p.dTCenter, 8);
    v.fixed("dTx", p.dTx, 3);
    v.fixed("dTy", p.dTy, 3);
    v.fixed("dTK", p.dTK, 6);
    v.fixed("dTHeight", p.dTHeight, 3);
    v.fixed("dTLat", p.dTLat, 8);
    v.fixed("dTAzimuth", p.dTAzimuth, 8);
    v.fixed("dTLat1", p.dTLat1, 8);
    v.fixed("dTLat2", p.dTLat2, 8);
    v.fixed("dTLon1", p.dTLon1, 8);
    v.fixed("dTLon2", p.dTLon2, 8);

    v.section("FourPar");
    v.integer("nUseFour", p.nUseFour);
    v.fixed("dFourX", p.dFourX, 3);
    v.fixed("dFourY", p.dFourY, 3);
    v.fixed("dFourA", p.dFourA, 8);
    v.fixed("dFourK", p.dFourK, 12);

    v.section("SevenPar");
    v.integer("nUseSeven", p.nUseSeven);
    v.fixed("dSevenX", p.dSevenX, 8);
    v.fixed("dSevenY", p.dSevenY, 8);
    v.fixed("dSevenZ", p.dSevenZ, 8);
    v.fixed("dSevenRx", p.dSevenRx, 6);
    v.fixed("dSevenRy", p.dSevenRy, 6);
    v.fixed("dSevenRz", p.dSevenRz, 6);
    v.fixed("dSevenK", p.dSevenK, 8);

    v.section("NihePar");
    v.integer("nUseNihe", p.nUseNihe);
    v.fixed("dNiheA0", p.dNiheA0, 10);
    v.fixed("dNiheA1", p.dNiheA1, 10);
    v.fixed("dNiheA2", p.dNiheA2, 10);
    v.fixed("dNiheA3", p.dNiheA3, 10);
    v.fixed("dNiheA4", p.dNiheA4, 10);
    v.fixed("dNiheA5", p.dNiheA5, 10);
    v.fixed("dNiheX0", p.dNiheX0, 3);
    v.fixed("dNiheY0", p.dNiheY0, 3);
    v.text("szConF", p.szConF);

    v.section("AdjustPar");
    v.integer("nUseCorrection", p.nUseCorrection);
    v.fixed("dCorrectionX", p.dCorrectionX, 3);
    v.fixed("dCorrectionY", p.dCorrectionY, 3);
    v.fixed("dCorrectionH", p.dCorrectionH, 3);
}

// Visits all three slots whatever number holds. The slot index ends each key: i = 1 gives section
// Point1 with dSourceLat1, and i = 0 gives PointBase with dSourceLat0.
template <class V>
void visitControlPoints(V& v, int& number, std::array<AdjustPoint, 3>& points)
{
    v.section("AdjustNumber");
    v.integer("nAdjustNumber", number);
    static constexpr const char* kSections[] = {"PointBase", "Point1", "Point2"};
    for (int i = 0; i < 3; ++i) {
        AdjustPoint& p = points[i];
        const std::string n = FormatInt(i);
        v.section(kSections[i]);
        v.fixed("dSourceLat" + n, p.dSourceLat, 8);
        v.fixed("dSourceLon" + n, p.dSourceLon, 8);
        v.fixed("dSourceHgt" + n, p.dSourceHgt, 8);
        v.fixed("dSourcex" + n, p.dSourcex, 3);
        v.fixed("dSourcey" + n, p.dSourcey, 3);
        v.fixed("dSourceh" + n, p.dSourceh, 3);
        v.fixed("dKnowx" + n, p.dKnowx, 3);
        v.fixed("dKnowy" + n, p.dKnowy, 3);
        v.fixed("dKnowh" + n, p.dKnowh, 3);
        v.fixed("dAnth" + n, p.dAnth, 3);
        v.integer("nAntMode" + n, p.nAntMode);
    }
}

// The file's parameters over the defaults, each number checked against its range; the first
// refused value, else the first lost key of a file that must be whole, or empty.
std::string readCheckedConvertPar(const CConfigFile& file, ConvertPar& par, bool mustBeWhole)
{
    // The defaults go in first because a key the file lacks leaves its field alone.
    InitCoordSystemDefaults(par);
    const auto numberRange = [](std::string_view key) {
        // A key without an entry in the number table gets the pair 0.0, 0.0, so a null pointer is
        // not followed.
        const ConvertParNumber* number = FindConvertParNumber(key);
        return number ? number->range : platform::NumberRange{0.0, 0.0};
    };
    CheckedSettingsReader reader(file, numberRange, ConvertParIntegerRange);
    visitConvertPar(reader, par);
    // A refused value counts for every file, a lost key only when the caller asks for a whole one.
    if (!reader.refused().empty())
        return std::string(kRefusedStoredValueReason) + reader.refused();
    if (mustBeWhole && !reader.missing().empty())
        return std::string(kLostKeyReason) + reader.missing();
    return {};
}

} // namespace

// An empty result means that no fault was found or that the file could not be loaded, so it does
// not show by itself that a readable file is there.
std::string CoordParFileFault(const std::filesystem::path& path, bool mustBeWhole)
{
    CConfigFile file;
    ConvertPar par;
    return file.Load(path) ? readCheckedConvertPar(file, par, mustBeWhole) : std::string();
}

// Returns 0 for a null pPar with m_lastError empty; when Close fails, its reason is left in
// m_lastError and no message is shown here.
int CSurveyFileSave::WriteCoordParFile(const std::filesystem::path& path, const CoordPar* pPar)
{
    m_lastError.clear();
    if (!pPar)
        return 0;
    CConfigFile file;
    file.Open(path);
    SettingsWriter writer(file, true);
    // The visitor needs a writable reference and pPar points to const data, so a copy is visited.
    ConvertPar par = pPar->convertPar;
    visitConvertPar(writer, par);
    if (!file.Close()) {
        m_lastError = file.LastError();
        return 0;
    }
    return 1;
}

int CSurveyFileSave::ReadCoordParFile(const std::filesystem::path& path, CoordPar* pPar, bool mustBeWhole)
{
    CConfigFile file;
    if (!pPar || !file.Load(path)) {
        showMessage(kReadCoordParFailedMessage);
        return 0;
    }
    // A key an older file lacks takes its default; a value the engine cannot work with refuses the file.
    ConvertPar par;
    if (const std::string fault = readCheckedConvertPar(file, par, mustBeWhole); !fault.empty()) {
        showMessage(RefusedFileText(kReadCoordParFailedMessage, path, fault));
        return 0;
    }
    // The caller's parameters change only here, after the checks, so a refused file leaves them as
    // they were.
    pPar->convertPar = par;
    return 1;
}

int CSurveyFileSave::WriteControlPointFile(const std::filesystem::path& path)
{
    m_lastError.clear();
    CConfigFile file;
    file.Open(path);
    SettingsWriter writer(file, true);
    int number = m_frame.m_nAdjustNumber;
    // The visitor gets copies because it takes writable references; saving does not touch the
    // frame's own points.
    std::array<AdjustPoint, 3> points = m_frame.m_AdjustPoints;
    visitControlPoints(writer, number, points);
    if (!file.Close()) {
        m_lastError = file.LastError();
        showMessage(kWriteControlPointsFailedMessage);
        return 0;
    }
    return 1;
}

int CSurveyFileSave::ReadControlPointFile(const std::filesystem::path& path)
{
    CConfigFile file;
    if (!file.Load(path)) {
        showMessage(kReadControlPointsFailedMessage);
        return 0;
    }
    // Every key the file lacks reads as 0.
    int number = 0;
    std::array<AdjustPoint, 3> points{};
    SettingsReader reader(file);
    visitControlPoints(reader, number, points);
    // Number and points are replaced together from zeroed locals, so nothing of the earlier points
    // survives when the file lacks a key.
    m_frame.m_nAdjustNumber = number;
    m_frame.m_AdjustPoints = points;
    return 1;
}

// Resets the points in memory only; a control-point file already saved stays on disk.
void CSurveyFileSave::ClearAdjustPoints()
{
    m_frame.m_nAdjustNumber = 0;
    m_frame.m_AdjustPoints = {};
}

} // namespace project
