/*
 * Turns the lines of a .cp file into ConvertPar fields through a table that pairs each bracketed
 * key with a member pointer. Read takes the lines in file order, tries the keys not yet found on
 * each, and lets MatchDouble or MatchInt parse the rest of the line. After the last line it
 * settles the switches and the mode, then derives the ellipsoid name from the two datum numbers.
 * Fields whose key the file lacks enter that last step with what the caller put in par.
 */
#include "project/cp_file_reader.h"

#include <cmath>
#include <variant>
#include <vector>

#include "geodesy/string_table.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/gbk_text.h"
#include "project/number_text.h"

namespace project {

namespace {

// The type of the member pointer also selects the parser: double fields go to MatchDouble, int
// fields to MatchInt.
struct CpKey {
    std::string key;
    std::variant<double ConvertPar::*, int ConvertPar::*> field;
};

// The keys in the order they are tried against a line.
const std::vector<CpKey>& cpKeys()
{
    // Built once, on the first call. Each key ends in its only "]", so none is the start of
    // another and a line matches at most one; a new key has to keep its closing bracket.
    static const std::vector<CpKey> keys = [] {
        std::vector<CpKey> k = {
            {"[Convertpar.datum.da]", &ConvertPar::dDa},
            {"[Convertpar.datum.df]", &ConvertPar::dDf},
            {"[Convertpar.project.nMode]", &ConvertPar::nTMode},
            {"[Convertpar.project.dCenter]", &ConvertPar::dTCenter},
            {"[Convertpar.project.dN]", &ConvertPar::dTx},
            {"[Convertpar.project.dE]", &ConvertPar::dTy},
            {"[Convertpar.project.dScale]", &ConvertPar::dTK},
            {"[Convertpar.project.dHeight]", &ConvertPar::dTHeight},
            {"[Convertpar.project.dLat]", &ConvertPar::dTLat},
            {"[Convertpar.four.bUseFour]", &ConvertPar::nUseFour},
            {"[Convertpar.four.dFx]", &ConvertPar::dFourX},
            {"[Convertpar.four.dFy]", &ConvertPar::dFourY},
            {"[Convertpar.four.dFa]", &ConvertPar::dFourA},
            {"[Convertpar.four.dFk]", &ConvertPar::dFourK},
            {"[Convertpar.seven.bUseSeven]", &ConvertPar::nUseSeven},
            {"[Convertpar.seven.ddX]", &ConvertPar::dSevenX},
            {"[Convertpar.seven.ddY]", &ConvertPar::dSevenY},
            {"[Convertpar.seven.ddZ]", &ConvertPar::dSevenZ},
            {"[Convertpar.seven.dWx]", &ConvertPar::dSevenRx},
            {"[Convertpar.seven.dWy]", &ConvertPar::dSevenRy},
            {"[Convertpar.seven.dWz]", &ConvertPar::dSevenRz},
            {"[Convertpar.seven.dK]", &ConvertPar::dSevenK},
            {"[Convertpar.nihe.bUseNihe]", &ConvertPar::nUseNihe},
        };
        double ConvertPar::* const nihe[] = {&ConvertPar::dNiheA0, &ConvertPar::dNiheA1, &ConvertPar::dNiheA2,
                                             &ConvertPar::dNiheA3, &ConvertPar::dNiheA4, &ConvertPar::dNiheA5};
        // The array is in index order, so i = 3 pairs "[Convertpar.nihe.a3]" with dNiheA3.
        for (int i = 0; i < 6; ++i)
            k.push_back({"[Convertpar.nihe.a" + std::to_string(i) + "]", nihe[i]});
        k.push_back({"[Convertpar.nihe.x0]", &ConvertPar::dNiheX0});
        k.push_back({"[Convertpar.nihe.y0]", &ConvertPar::dNiheY0});
        k.push_back({"[Convertpar.adjust.bUseAdjust]", &ConvertPar::nUseCorrection});
        k.push_back({"[Convertpar.adjust.dAdjustX]", &ConvertPar::dCorrectionX});
        k.push_back({"[Convertpar.adjust.dAdjustY]", &ConvertPar::dCorrectionY});
        k.push_back({"[Convertpar.adjust.dAdjustH]", &ConvertPar::dCorrectionH});
        return k;
    }();
    return keys;
}

struct CpEllipsoid {
    double a;
    double invF;
    std::string_view name;
};

constexpr CpEllipsoid kCpEllipsoids[] = {
    {6378245, 298.3, kestrova::strings::k61497},
    {6378137, 298.257222101, "国家-2000"},
    {6378140, 298.257, kestrova::strings::k61498},
    {6378137, 298.257223563, "WGS-84"},
    {6378135, 298.26, "WGS-72"},
    {6378145, 298.25, "WGS-66"},
    {6378165, 298.3, "WGS-60"},
};

} // namespace

// The differences in both numbers are added, and the sum has to stay under 0.00001. For 6378135
// and 298.26 the rows before WGS-72 are off by 2 or more in a alone, so WGS-72 is returned; a pair
// near no row gets k61499.
std::string CpDatumName(double a, double invF)
{
    for (const CpEllipsoid& e : kCpEllipsoids)
        if (std::fabs(e.invF - invF) + std::fabs(e.a - a) < 0.00001)
            return std::string(e.name);
    return std::string(kestrova::strings::k61499);
}

// On a mismatch value and found stay untouched, so Read can go on to the next key. For
// "[Convertpar.datum.da]6378137" the key is 21 characters long, which leaves "6378137" to parse.
bool CCpFileReader::MatchDouble(std::string_view line, std::string_view key, double& value, bool& found)
{
    const std::string_view text = TrimWhiteSpace(line);
    if (!text.starts_with(key))
        return false;
    value = platform::parseLeadingDouble(text.substr(key.size()));
    found = true;
    return true;
}

bool CCpFileReader::MatchInt(std::string_view line, std::string_view key, int& value, bool& found)
{
    const std::string_view text = TrimWhiteSpace(line);
    if (!text.starts_with(key))
        return false;
    value = ParseInt(text.substr(key.size()));
    found = true;
    return true;
}

bool CCpFileReader::Read(const std::filesystem::path& folder, const std::string& name, ConvertPar& par) const
{
    const std::filesystem::path path = folder / name;
    std::string bytes;
    std::error_code ec;
    // An empty name is ruled out first, as it would leave only the folder in path; ec keeps
    // is_regular_file from throwing.
    if (name.empty() || !std::filesystem::is_regular_file(path, ec) || !platform::readFileBytes(path, bytes))
        return false;
    const std::string text = platform::gbkToUtf8(bytes);

    const std::vector<CpKey>& keys = cpKeys();
    std::vector<bool> found(keys.size(), false);
    for (std::string_view line : platform::splitLines(text)) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // A key already found is passed over, so a repeated line cannot overwrite the first
            // value.
            if (found[i])
                continue;
            bool flag = false;
            const bool taken = std::visit(
                [&](auto member) {
                    // The branch must be chosen at compile time, because an int field cannot bind
                    // to the double& of MatchDouble.
                    if constexpr (std::is_same_v<decltype(member), double ConvertPar::*>)
                        return MatchDouble(line, keys[i].key, par.*member, flag);
                    else
                        return MatchInt(line, keys[i].key, par.*member, flag);
                },
                keys[i].field);
            if (taken) {
                found[i] = flag;
                break;
            }
        }
    }

    // Any nonzero switch becomes 1, so 5 and -1 both read as 1.
    for (int* use : {&par.nUseFour, &par.nUseNihe, &par.nUseSeven, &par.nUseCorrection})
        *use = *use != 0 ? 1 : 0;
    if (par.nTMode > 2)
        par.nTMode = 0;
    // This waits for the whole file, since the two datum lines may come in either order.
    par.szDatumName = CpDatumName(par.dDa, par.dDf);
    return true;
}

} // namespace project
