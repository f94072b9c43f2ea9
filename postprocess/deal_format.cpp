/*
 * Turns lines of the format file into format structs and back, with one check standing in both
 * directions. Reading goes from bytes to lines to parts, and a parsed format joins the list once
 * DealFormatProblem accepts it; writing runs the same check before a line is built. As ":"
 * separates both the parts of a line and the codes inside it, the COORDSTART and DEEPSTART markers
 * show where each extension with its codes begins. ParseItemCodes decides which code strings count
 * as valid.
 */
#include "postprocess/deal_format.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"
#include "project/number_text.h"

namespace postprocess {

// A code in a saved format is an index into this table, so moving an entry changes what existing
// files mean. Places 21 and 22 must stay in step with kItemLineBreak and kItemRecordNumber.
const std::array<std::string_view, kDealItemCount> kDealItemTexts = {
    "点名", "日期", "时间", "纬度", "经度", "椭球高", "天线高", "北坐标", "东坐标", "高程", "水底高程", "水深",
    "潮位数据", "PDOP", "卫星数", "水平精度", "高程精度", "HDOP", "VDOP", "解算状态", "原始水深", "回车换行", "ID"};

namespace {

constexpr std::string_view kCoordStart = "COORDSTART";
constexpr std::string_view kDeepStart = "DEEPSTART";

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Extensions that would put a result over the record, sampling or work file of the source, or
// outside its folder.
std::string_view extensionProblem(std::string_view ext)
{
    const std::string e = lower(ext);
    if (e == "org" || e == "dep" || e == "tmp")
        return text::kReservedExtension;
    if (ext.find_first_of("/\\") != std::string_view::npos)
        return text::kPathInExtension;
    return {};
}

std::string_view codesProblem(std::string_view codes)
{
    std::vector<int> parsed;
    return ParseItemCodes(codes, parsed) ? std::string_view() : text::kBadItemCodes;
}

// Text before the index-th ":" (counted from 0), as the reader splits a line.
std::string_view part(std::string_view line, int index)
{
    std::size_t start = 0;
    for (int k = 0; k < index; ++k) {
        const std::size_t colon = line.find(':', start);
        if (colon == std::string_view::npos)
            return {};
        start = colon + 1;
    }
    // Without a further colon the count wraps to a huge value and substr stops at the end of the
    // line, so the last part needs no case of its own.
    return line.substr(start, line.find(':', start) - start);
}

// Cuts at the first colon alone, as later ones belong to the codes: "txt:0:7:" gives "txt" and
// "0:7:".
void splitExtAndCodes(std::string_view text, std::string& ext, std::string& codes)
{
    const std::size_t colon = text.find(':');
    ext.assign(text.substr(0, colon));
    codes.assign(colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1));
}

bool parseFormatLine(std::string_view line, DealFormatFileStruct& f)
{
    const std::size_t start = line.find(kCoordStart);
    if (start == std::string_view::npos)
        return false;
    f.strFormatName.assign(part(line, 0));
    f.strDescription.assign(part(line, 1));
    f.strSeparator.assign(part(line, 2));
    // The + 1 skips the colon after the marker, and min keeps substr from throwing when the line
    // ends with the marker. For "A:B:,:COORDSTART:txt:0:7:DEEPSTART:dat:11:" rest is
    // "txt:0:7:DEEPSTART:dat:11:", which gives "txt" with "0:7:" and "dat" with "11:".
    const std::string_view rest = line.substr(std::min(line.size(), start + kCoordStart.size() + 1));
    const std::size_t deep = rest.find(kDeepStart);
    f.bDepthFile = deep != std::string_view::npos;
    splitExtAndCodes(rest.substr(0, deep), f.strPosExt, f.strPosCodes);
    if (f.bDepthFile)
        splitExtAndCodes(rest.substr(std::min(rest.size(), deep + kDeepStart.size() + 1)), f.strDepthExt,
                         f.strDepthCodes);
    return true;
}

} // namespace

bool ParseItemCodes(std::string_view codes, std::vector<int>& out)
{
    out.clear();
    std::size_t start = 0;
    while (start < codes.size()) {
        std::size_t colon = codes.find(':', start);
        const std::string_view p = codes.substr(start, colon - start);
        // Extra colons at the end are accepted, an empty part between codes is not: "0:7::"
        // succeeds, while "0::7" fails with 0 already in out.
        if (p.empty())
            return codes.find_first_not_of(':', start) == std::string_view::npos;
        // At most two digits get through to stoi, so it can neither throw nor overflow; "07"
        // counts as 7.
        if (p.size() > 2 || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const int code = std::stoi(std::string(p));
        if (code >= kDealItemCount)
            return false;
        out.push_back(code);
        // Leaving here is needed: npos + 1 is 0, and the loop would start again from the front.
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return true;
}

std::string DealFormatProblem(const DealFormatFileStruct& f)
{
    // Depth fields count just when the flag is 1; otherwise text left in them is ignored.
    const bool depth = f.bDepthFile == 1;
    std::string_view problem;
    if (f.strFormatName.empty())
        problem = text::kEmptyName;
    else if (f.strPosCodes.empty())
        problem = text::kEmptyPosCodes;
    else if (f.strPosExt.empty())
        problem = text::kEmptyPosExt;
    else if (depth && f.strDepthCodes.empty())
        problem = text::kEmptyDepthCodes;
    else if (depth && f.strDepthExt.empty())
        problem = text::kEmptyDepthExt;
    else if ((f.strFormatName + f.strDescription + f.strSeparator + f.strPosExt + (depth ? f.strDepthExt : ""))
                 .find(':') != std::string::npos)
        problem = text::kColonInText;
    else if (!codesProblem(f.strPosCodes).empty() || (depth && !codesProblem(f.strDepthCodes).empty()))
        problem = text::kBadItemCodes;
    else if (!extensionProblem(f.strPosExt).empty())
        problem = extensionProblem(f.strPosExt);
    else if (depth && !extensionProblem(f.strDepthExt).empty())
        problem = extensionProblem(f.strDepthExt);
    else if (depth && lower(f.strPosExt) == lower(f.strDepthExt))
        problem = text::kSameExtensions;
    return std::string(problem);
}

bool ReadFormatFile(const std::filesystem::path& path, DealFormatList& list, std::vector<std::string>& skipped)
{
    std::string bytes;
    if (!platform::readFileBytes(path, bytes))
        return false;
    const auto lines = platform::splitLines(bytes);
    std::vector<DealFormatFileStruct> formats;
    // An empty line ends the list, even if more lines follow it.
    for (std::size_t i = 0; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string line = platform::gbkToUtf8(lines[i]);
        if (i == 0) {
            list.nSelected = project::ParseInt(line);
            continue;
        }
        DealFormatFileStruct f;
        if (!parseFormatLine(line, f))
            continue;
        const std::string problem = DealFormatProblem(f);
        if (!problem.empty()) {
            skipped.push_back(std::string(text::kBadFormatLine) + line + " (" + problem + ")");
            continue;
        }
        formats.push_back(std::move(f));
    }
    // The formats read replace the old list in one move, after the loop is done; nothing is
    // merged.
    list.formats = std::move(formats);
    return true;
}

bool WriteFormatFile(const std::filesystem::path& path, const DealFormatList& list, std::string& error)
{
    platform::TextFileWriter out;
    out.line(std::to_string(list.nSelected));
    for (const DealFormatFileStruct& f : list.formats) {
        const std::string problem = DealFormatProblem(f);
        if (!problem.empty()) {
            error = f.strFormatName + ": " + problem;
            return false;
        }
        std::string line = f.strFormatName + ":" + f.strDescription + ":" + f.strSeparator + ":" +
                           std::string(kCoordStart) + ":" + f.strPosExt + ":" + f.strPosCodes;
        // No colon is added before DEEPSTART, as the codes normally end with one. The reader finds
        // the marker by search, so codes without a final colon also come back unchanged.
        if (f.bDepthFile == 1)
            line += std::string(kDeepStart) + ":" + f.strDepthExt + ":" + f.strDepthCodes;
        out.line(line);
    }
    if (!out.commit(path)) {
        error = std::string(text::kCreateFormatFileError);
        return false;
    }
    return true;
}

} // namespace postprocess
