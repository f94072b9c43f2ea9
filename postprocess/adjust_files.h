#pragma once
// The files of a project's Adjust folder that the system-error dialogs and the correction run share:
// corcoord.eor, cordeep.eor, corsounder.eor, corspeed.eor and check.eor.
//
// Each layout is written once, as a describe() that names the fields of a line in order; the
// writer and the reader below walk that same function (as project/settings_visitors.h does for
// section files), so the two cannot disagree on a field, its place or its number form. Files are
// GBK; every rewrite goes through a temporary file.
//
// Line forms, as the Windows programs write them:
// - corcoord.eor "%.3f,%.3f,%.3f," and cordeep.eor "%.3f,%.8f,": every field followed by a comma,
//   then CR LF;
// - table rows "%s,%s," then CR CR LF (a "\r\n" written through a text-mode file);
// - check.eor "%d,%d,%d,%d,%d": fields joined by commas, no line end.
// Readers split a line at commas, stop at the first empty line, and read a missing or non-numeric
// field as 0 (atof, atoi).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/c_number.h"
#include "project/number_text.h"

namespace postprocess {

struct CoordCorrection {
    double dx = 0.0, dy = 0.0, dh = 0.0; // north, east, elevation, metres
};

struct DepthCorrection {
    double ds = 0.0;  // added, metres
    double dMs = 1.0; // multiplier
};

// One row of the sounder or draft table, the texts as the dialog's list holds them.
struct DealCorrectionPar {
    std::string strArgument;
    std::string strCorrection;
};

// The five switches of check.eor, in the file's order.
struct CorrectionSwitches {
    int nCoord = 0, nDepth = 0, nSounder = 0, nSpeed = 0, nTide = 1;
};

namespace adjust {
inline constexpr std::string_view kCoordFile = "corcoord.eor";
inline constexpr std::string_view kDepthFile = "cordeep.eor";
inline constexpr std::string_view kSounderFile = "corsounder.eor";
inline constexpr std::string_view kSpeedFile = "corspeed.eor";
inline constexpr std::string_view kSwitchFile = "check.eor";
inline constexpr std::string_view kStationExtension = ".tdd";
} // namespace adjust

// How the fields of a line are closed.
enum class LineForm {
    EachFollowedByComma, // "a,b,"
    JoinedByCommas,      // "a,b"
};

class CommaLineWriter {
public:
    CommaLineWriter(std::string& out, LineForm form) : m_out(out), m_form(form) {}
    void fixed(double& value, int decimals) { field(project::FormatFixed(value, decimals)); }
    void integer(int& value) { field(project::FormatInt(value)); }
    void text(std::string& value) { field(value); }

private:
    void field(std::string_view value)
    {
        if (m_form == LineForm::JoinedByCommas && m_count++ > 0)
            m_out += ',';
        m_out += value;
        if (m_form == LineForm::EachFollowedByComma)
            m_out += ',';
    }
    std::string& m_out;
    LineForm m_form;
    int m_count = 0;
};

class CommaLineReader {
public:
    explicit CommaLineReader(std::string_view line);
    void fixed(double& value, int) { value = platform::parseLeadingDouble(next()); }
    void integer(int& value) { value = project::ParseInt(next()); }
    void text(std::string& value) { value.assign(next()); }

private:
    std::string_view next();
    std::string_view m_rest;
    bool m_done = false;
};

template <class V>
void describe(V& v, CoordCorrection& c)
{
    v.fixed(c.dx, 3);
    v.fixed(c.dy, 3);
    v.fixed(c.dh, 3);
}

template <class V>
void describe(V& v, DepthCorrection& c)
{
    v.fixed(c.ds, 3);
    v.fixed(c.dMs, 8);
}

template <class V>
void describe(V& v, DealCorrectionPar& row)
{
    v.text(row.strArgument);
    v.text(row.strCorrection);
}

template <class V>
void describe(V& v, CorrectionSwitches& s)
{
    v.integer(s.nCoord);
    v.integer(s.nDepth);
    v.integer(s.nSounder);
    v.integer(s.nSpeed);
    v.integer(s.nTide);
}

// The lines of a GBK text file in UTF-8, up to its first empty line; false when it cannot be read.
bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines);

// Each loader: false when the file cannot be read (the value then stays as it was). A value file
// whose first line is empty keeps its values.
bool LoadCoordCorrection(const std::filesystem::path& path, CoordCorrection& value);
bool SaveCoordCorrection(const std::filesystem::path& path, CoordCorrection value);
bool LoadDepthCorrection(const std::filesystem::path& path, DepthCorrection& value);
bool SaveDepthCorrection(const std::filesystem::path& path, DepthCorrection value);
bool LoadCorrectionTable(const std::filesystem::path& path, std::vector<DealCorrectionPar>& rows);
bool SaveCorrectionTable(const std::filesystem::path& path, std::vector<DealCorrectionPar> rows);
// White space around the line is ignored.
bool LoadCorrectionSwitches(const std::filesystem::path& path, CorrectionSwitches& value);
bool SaveCorrectionSwitches(const std::filesystem::path& path, CorrectionSwitches value);
// After loading the switches: a correction stays on only while its table file exists in adjustDir.
void DropSwitchesWithoutTables(const std::filesystem::path& adjustDir, CorrectionSwitches& value);

// Why a sounder or draft table cannot be stored: a cell that is not a whole number (a comma would
// split the row when it is read back), or an argument that does not rise above the one before it
// (the run interpolates over rising arguments). nRow counts from 1; 0 when the table is sound.
struct TableProblem {
    enum class Kind { None, NotANumber, NotRising };
    Kind kind = Kind::None;
    int nRow = 0;
    explicit operator bool() const { return kind != Kind::None; }
};
TableProblem CheckCorrectionTable(const std::vector<DealCorrectionPar>& rows);
// The message naming the row, e.g. "第3行: 不是数字".
std::string TableProblemText(const TableProblem& problem);
// True when the text, blanks around it aside, is one decimal number and nothing else.
bool IsNumberText(std::string_view text, double* value = nullptr);

} // namespace postprocess
