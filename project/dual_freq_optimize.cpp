/*
 * Pairs a low-frequency file with its high-frequency partner line by line and writes a new copy of
 * each. OptimizeDualFrequency derives the other three paths from the low file's name, reads both
 * inputs in step and hands each pair of lines to OptimizeDualFreqPair, which changes nothing but
 * the depth field of the low line. The copies are committed after the last low line has been read.
 */
#include "project/dual_freq_optimize.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "platform/c_number.h"
#include "platform/text.h"

namespace project {

namespace fs = std::filesystem;

namespace {

// Start and length of field `index` of a comma-separated line; npos start when the line has fewer.
std::pair<std::size_t, std::size_t> fieldSpan(std::string_view line, int index)
{
    // For "a,bb,c" and index 1, start is 2 and the length is 2; the last field runs to the end of
    // the line.
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find(',', start);
        if (start == std::string_view::npos)
            return {std::string_view::npos, 0};
        ++start;
    }
    const std::size_t end = line.find(',', start);
    return {start, (end == std::string_view::npos ? line.size() : end) - start};
}

double depthOf(std::string_view line)
{
    // A line without the depth field counts as depth 0.
    const auto [start, length] = fieldSpan(line, kDualFreqDepthField);
    return start == std::string_view::npos ? 0.0 : platform::parseLeadingDouble(line.substr(start, length));
}

bool readLine(std::ifstream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // The inputs are opened in binary mode, so the CR of a CR LF end is still there.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

std::optional<DualFreqFiles> DualFreqFilesOf(const fs::path& low)
{
    const std::string path = low.string();
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool dep = upper.ends_with("-L.DEP");
    if (!dep && !upper.ends_with("-L.ORG"))
        return std::nullopt;
    // Cutting 5 of the 6 suffix characters keeps the hyphen: "a-L.DEP" leads to "a-H.dep",
    // "a-LF.dep" and "a-HF.dep".
    const std::string stem = path.substr(0, path.size() - 5);
    const char* ext = dep ? ".dep" : ".org";
    return DualFreqFiles{low, stem + "H" + ext, stem + "LF" + ext, stem + "HF" + ext};
}

void OptimizeDualFreqPair(std::string_view low, std::optional<std::string_view> high, float constant,
                          std::string& lowOut, std::string& highOut)
{
    lowOut.assign(low);
    if (high)
        highOut.assign(*high);
    else
        highOut.assign(kMissingLineFields, ',');
    const double highDepth = high ? depthOf(*high) : 0.0;
    // Only a deeper high reading changes the low line: 12.5 against 12.3 with a constant of 0.25
    // writes 12.7500. Equal depths leave the line alone, and so does a NaN, which the negated test
    // catches.
    if (!(highDepth > depthOf(low)))
        return;
    const float raised = static_cast<float>(highDepth) + constant;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(raised));
    const auto [start, length] = fieldSpan(low, kDualFreqDepthField);
    if (start != std::string_view::npos) {
        lowOut.replace(start, length, text);
        return;
    }
    // A line too short to hold the depth field gets the missing fields.
    std::size_t fields = std::count(low.begin(), low.end(), ',') + 1;
    // A line has one comma fewer than fields, so the loop ends with exactly kDualFreqDepthField
    // commas and the text lands in the depth field.
    for (; fields <= kDualFreqDepthField; ++fields)
        lowOut.push_back(',');
    lowOut.append(text);
}

DualFreqOutcome OptimizeDualFrequency(const fs::path& low, float constant)
{
    const std::optional<DualFreqFiles> files = DualFreqFilesOf(low);
    if (!files)
        return {DualFreqStatus::NotLowFile, low};
    std::ifstream lowIn(files->low, std::ios::binary);
    if (!lowIn)
        return {DualFreqStatus::LowUnreadable, files->low};
    std::error_code ec;
    std::ifstream highIn(files->high, std::ios::binary);
    // On some systems a stream opens on a directory too, hence the second test.
    if (!highIn || !fs::is_regular_file(files->high, ec))
        return {DualFreqStatus::HighMissing, files->high};

    platform::ReplacingFile lowOut, highOut;
    if (!lowOut.open(files->lowOut))
        return {DualFreqStatus::OutputFailed, files->lowOut};
    if (!highOut.open(files->highOut))
        return {DualFreqStatus::OutputFailed, files->highOut};

    std::string lowLine, highLine, lowText, highText;
    bool highLeft = true;
    while (readLine(lowIn, lowLine)) {
        // The high line is read before the empty-line test so that both files stay on the same
        // line number. Once the high file ends, highLeft stays false and the remaining low lines
        // have no partner.
        highLeft = highLeft && readLine(highIn, highLine);
        if (lowLine.empty())
            continue;
        OptimizeDualFreqPair(lowLine, highLeft ? std::optional<std::string_view>(highLine) : std::nullopt, constant,
                             lowText, highText);
        lowText.append(platform::kCrLf);
        highText.append(platform::kCrLf);
        lowOut.write(lowText);
        highOut.write(highText);
    }
    if (!lowOut.commit())
        return {DualFreqStatus::OutputFailed, files->lowOut};
    if (!highOut.commit())
        return {DualFreqStatus::OutputFailed, files->highOut};
    return {DualFreqStatus::Done, {}};
}

} // namespace project
