/*
 * Turns a parameter file into coordinate parameters in two stages. Load cuts the text into named
 * sections, and the getters search those sections afresh for each key, the two number getters by
 * way of GetString. ReadConvertPar runs both stages: it loads the file, reads group by group into
 * the record, converts units in place after the reads, and drops the sections at the end. The
 * getters find nothing until a load has succeeded.
 */
#include "project/new_ini_file_corvenal.h"

#include <numbers>

#include "geodesy/convert.h"
#include "geodesy/string_table.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/number_text.h"

namespace project {

namespace {

// One radian is about 206264.8 arc seconds, so a rotation of 0.00001 becomes about 2.06.
constexpr double kRadiansToArcSeconds = 180.0 / std::numbers::pi * 3600.0;

double radiansToPackedDms(double radians) { return CConvert::ConvertAngle(radians, false, 10); }
// Goes through radians because the converter takes them: 30.5 degrees ends as 30.30, that is 30
// degrees 30 minutes.
double degreesToPackedDms(double degrees) { return radiansToPackedDms(degrees * std::numbers::pi / 180.0); }

std::string datumNameOfCode(int code)
{
    switch (code) {
    case 0: return std::string(kestrova::strings::k61497);
    case 1: return std::string(kestrova::strings::k61498);
    case 2: return "WGS-84";
    case 3: return "WGS-72";
    default: return std::string(kestrova::strings::k61499);
    }
}

} // namespace

bool CNewIniFile_Corvenal::Load(const std::filesystem::path& path)
{
    // Cleared before any check, so a failed load cannot leave the sections of an earlier file to
    // be searched.
    m_arrSections.clear();
    std::string bytes;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || !platform::readFileBytes(path, bytes))
        return false;
    // Converted before the split: the second byte of a GBK character can equal "[" or "]", whereas
    // in UTF-8 no byte of a multi-byte character can.
    const std::string text = platform::gbkToUtf8(bytes);

    std::size_t start = text.find('[');
    while (start != std::string::npos) {
        // Each step moves past at least the "[" that starts the piece, so "[[" only yields an
        // empty section and the loop always ends.
        const std::size_t next = text.find('[', start + 1);
        const std::string_view piece = std::string_view(text).substr(
            start + 1, (next == std::string::npos ? text.size() : next) - start - 1);
        CorvenalSectionData section;
        const std::size_t close = piece.find(']');
        // Without a "]" close is npos, and substr then takes the whole piece as the name and the
        // body stays empty.
        section.name = std::string(piece.substr(0, close));
        if (close != std::string_view::npos) {
            const std::string_view rest = piece.substr(close + 1);
            section.body = std::string(rest.substr(0, rest.find(']')));
        }
        m_arrSections.push_back(std::move(section));
        start = next;
    }
    return true;
}

bool CNewIniFile_Corvenal::GetString(std::string_view section, std::string_view key, std::string& value) const
{
    for (const CorvenalSectionData& s : m_arrSections) {
        if (s.name != section)
            continue;
        const std::size_t at = s.body.find(key);
        // A section of the right name that lacks the key does not end the search; a later one of
        // the same name may hold it.
        if (at == std::string::npos)
            continue;
        const std::size_t equals = s.body.find('=', at + key.size());
        // A key with no "=" anywhere after it counts as found, with an empty value.
        if (equals == std::string::npos) {
            value.clear();
            return true;
        }
        // For "nCoord=2\r\n" the value is "2\r": the carriage return stays in the text, and the
        // number getters read just the leading number.
        const std::size_t end = s.body.find_first_of("=\n", equals + 1);
        value = s.body.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
        return true;
    }
    return false;
}

bool CNewIniFile_Corvenal::GetInt(std::string_view section, std::string_view key, int& value) const
{
    std::string text;
    if (!GetString(section, key, text))
        return false;
    value = ParseInt(text);
    return true;
}

bool CNewIniFile_Corvenal::GetDouble(std::string_view section, std::string_view key, double& value) const
{
    std::string text;
    if (!GetString(section, key, text))
        return false;
    value = platform::parseLeadingDouble(text);
    return true;
}

bool CNewIniFile_Corvenal::ReadConvertPar(const std::filesystem::path& folder, const std::string& name,
                                          ConvertPar& par)
{
    if (!Load(folder / name))
        return false;

    constexpr std::string_view touYin = "TouYin Par";
    int nCoord = 0;
    // When the key is missing nCoord stays 0, so the datum name is the one for code 0.
    GetInt(touYin, "nCoord", nCoord);
    par.szDatumName = datumNameOfCode(nCoord);
    GetInt(touYin, "nDifang", par.nUseFour);
    GetInt(touYin, "nSevenPar", par.nUseSeven);
    GetDouble(touYin, "szdCenter", par.dTCenter);
    GetDouble(touYin, "szlTx", par.dTx);
    GetDouble(touYin, "szlTy", par.dTy);
    GetDouble(touYin, "szdTk", par.dTK);
    GetDouble(touYin, "szdTlon", par.dTLat);
    // The conversions work in place, so they must follow the reads and run once per value.
    par.dTCenter = degreesToPackedDms(par.dTCenter);
    par.dTLat = degreesToPackedDms(par.dTLat);
    GetDouble(touYin, "szdTHigh", par.dTHeight);
    GetDouble(touYin, "szdDa", par.dDa);
    GetDouble(touYin, "szdDf", par.dDf);

    constexpr std::string_view seven = "Seven Par";
    GetDouble(seven, "szddx", par.dSevenX);
    GetDouble(seven, "szddy", par.dSevenY);
    GetDouble(seven, "szddz", par.dSevenZ);
    GetDouble(seven, "szdWx", par.dSevenRx);
    GetDouble(seven, "szdWy", par.dSevenRy);
    GetDouble(seven, "szdWz", par.dSevenRz);
    GetDouble(seven, "szddK", par.dSevenK);
    par.dSevenRx *= kRadiansToArcSeconds;
    par.dSevenRy *= kRadiansToArcSeconds;
    par.dSevenRz *= kRadiansToArcSeconds;
    // The scale is held as a plain ratio in the file: 0.0000025 becomes 2.5 ppm.
    par.dSevenK *= 1000000.0;

    constexpr std::string_view four = "Four Par";
    GetDouble(four, "szdCx1", par.dFourX);
    GetDouble(four, "szdCy1", par.dFourY);
    GetDouble(four, "szdCa1", par.dFourA);
    GetDouble(four, "szdCk1", par.dFourK);
    // This angle is already in radians, unlike the two above that are read in degrees.
    par.dFourA = radiansToPackedDms(par.dFourA);
    GetInt(four, "nNiheMode", par.nUseNihe);
    // The order ties each field to the digit of its key: entry 3 receives szdNiheA3.
    double* const nihe[] = {&par.dNiheA0, &par.dNiheA1, &par.dNiheA2, &par.dNiheA3, &par.dNiheA4, &par.dNiheA5};
    for (int i = 0; i < 6; ++i)
        GetDouble(four, "szdNiheA" + std::to_string(i), *nihe[i]);
    GetDouble(four, "szdNiheX0", par.dNiheX0);
    GetDouble(four, "szdNiheY0", par.dNiheY0);

    constexpr std::string_view base = "Base Coordinate";
    // Switched on even when the section holds no corrections.
    par.nUseCorrection = 1;
    GetDouble(base, "szdCorrectionX", par.dCorrectionX);
    GetDouble(base, "szdCorrectionY", par.dCorrectionY);
    GetDouble(base, "szdCorrectionH", par.dCorrectionH);

    m_arrSections.clear();
    return true;
}

} // namespace project
