/*
 * Finds and rewrites `overlayroot=` assignments as text, line by line, without running a shell.
 * Reading and writing share one test for such a line, so whatever the reader would take, the
 * writer replaces. Reading goes through both configuration files, while writing changes only the
 * local one, whose assignment overrides the other.
 */
#include "ewftool/boot_setting.h"
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace ewftool {
namespace {

constexpr std::string_view kName = "overlayroot=";

std::string_view trimmedLeft(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

bool assignsOverlayroot(std::string_view line)
{
    line = trimmedLeft(line);
    if (line.substr(0, 7) == "export ")
        line = trimmedLeft(line.substr(7));
    // The name must come first after blanks and `export`, so a commented-out `#overlayroot=tmpfs`
    // does not count.
    return line.substr(0, kName.size()) == kName;
}

// The word a shell assignment gives: quoted with " or ', or bare up to a blank or a comment.
std::string assignedWord(std::string_view line)
{
    line = trimmedLeft(line);
    // Callers pass only lines that assignsOverlayroot accepted, so the first `=` is the one after
    // the name.
    line.remove_prefix(line.find('=') + 1);
    if (!line.empty() && (line.front() == '"' || line.front() == '\'')) {
        const char quote = line.front();
        const std::size_t end = line.find(quote, 1);
        // For `"tmpfs"` the closing quote is at 6, so the length is 5; without a closing quote the
        // rest of the line is taken.
        return std::string(line.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    }
    return std::string(line.substr(0, line.find_first_of(" \t#;")));
}

// A missing file reads as empty: overlayroot.local.conf exists only once something was set.
std::string fileText(const std::filesystem::path& path)
{
    std::string text;
    platform::readFileBytes(path, text);
    return text;
}

} // namespace

std::optional<std::string> overlayrootValue(std::string_view shellText)
{
    std::optional<std::string> value;
    for (std::string_view line : platform::splitLines(shellText))
        if (assignsOverlayroot(line))
            value = assignedWord(line);
    return value;
}

std::string withOverlayrootValue(std::string_view shellText, std::string_view value)
{
    const std::string assignment = std::string(kName) + '"' + std::string(value) + '"';
    std::string out;
    bool written = false;
    for (std::string_view line : platform::splitLines(shellText)) {
        if (!assignsOverlayroot(line)) {
            out.append(line).append("\n");
        } else if (!written) {
            out.append(assignment).append("\n");
            written = true;
        }
    }
    if (!written)
        out.append(assignment).append("\n");
    return out;
}

BootSetting readBootSetting(const std::filesystem::path& lowerRoot)
{
    BootSetting setting;
    // The local file comes second and overrides only if it assigns; an empty assignment there
    // still replaces `tmpfs` from the first file.
    for (const char* file : {kOverlayrootConf, kOverlayrootLocalConf})
        if (auto value = overlayrootValue(fileText(lowerRoot / file)))
            setting.value = *value;
    // Every value but these two counts as protection, not just `tmpfs`.
    setting.protect = !setting.value.empty() && setting.value != kUnprotectValue;
    return setting;
}

std::string writeBootSetting(const std::filesystem::path& lowerRoot, bool protect)
{
    const std::filesystem::path file = lowerRoot / kOverlayrootLocalConf;
    const std::string text = withOverlayrootValue(fileText(file), protect ? kProtectValue : kUnprotectValue);
    if (!platform::replaceFile(file, text))
        return "无法写入 " + file.string() + "：" + platform::fileErrorText(errno);
    return {};
}

} // namespace ewftool
