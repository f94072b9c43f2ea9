/*
 * Creates uniquely named temporary files beside a target and clears away those whose maker has
 * ended. The name carries the maker's process id, which temporaryFileMaker reads back and
 * processRanSince checks against the running processes. removeStaleTemporaries joins the two and
 * deletes a file only when its maker is known to be gone.
 */
#include "platform/temporary_files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/c_number.h"

namespace platform {
namespace {

// These four constants are used both to build names and to recognise them; after a change, files
// already on disk under the old form are no longer found.
constexpr std::string_view kMark = ".~";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string randomLetters()
{
    std::array<unsigned char, kRandomLength> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        // No entropy yet (very early boot): the clock still makes collisions unlikely, and O_EXCL
        // makes them harmless.
        unsigned long long seed = static_cast<unsigned long long>(::clock()) ^ static_cast<unsigned long long>(::time(nullptr));
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(seed >>= 5);
    }
    std::string letters;
    // The remainder picks one of 62 characters: byte 200 gives 200 - 186 = 14, the letter O.
    for (unsigned char b : bytes)
        letters += kAlphabet[b % kAlphabet.size()];
    return letters;
}

std::string temporaryName(const std::string& targetName)
{
    const std::string tail = std::string(kMark) + std::to_string(::getpid()) + "-" + randomLetters() + std::string(kSuffix);
    // A target whose name is near the file system's limit gets a shortened stem; the tail is what
    // makes the name ours.
    constexpr std::size_t kNameMax = NAME_MAX;
    // For process 1234 the tail has 2 + 4 + 1 + 6 + 4 = 17 bytes, so with a NAME_MAX of 255 the
    // stem keeps at most 238.
    const std::size_t room = kNameMax > tail.size() ? kNameMax - tail.size() : 0;
    return targetName.substr(0, room) + tail;
}

bool allDigits(std::string_view s)
{
    // Without this test the loop would accept an empty string.
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Seconds of the epoch at which process pid started; nothing when /proc cannot tell.
std::optional<time_t> processStart(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    // The command name in parentheses may hold spaces; fields are counted after its last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    // The first field after the parenthesis is number 3, the process state; number 22 is the start
    // time in clock ticks since boot.
    for (int n = 3; fields >> field; ++n)
        if (n == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    std::ifstream procStat("/proc/stat");
    std::string key;
    long long bootTime = -1;
    while (procStat >> key)
        if (key == "btime") {
            procStat >> bootTime;
            break;
        }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (startTicks == 0 || bootTime < 0 || ticks <= 0)
        return std::nullopt;
    // Whole seconds only: 12345 ticks at 100 per second add 123 to the boot time.
    return static_cast<time_t>(bootTime + static_cast<long long>(startTicks / static_cast<unsigned long long>(ticks)));
}

} // namespace

std::filesystem::path temporaryNameBeside(const std::filesystem::path& target)
{
    return target.parent_path() / temporaryName(target.filename().string());
}

int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temp)
{
    // Only a name already taken is worth another try; any other error goes straight back with
    // errno set. On success the caller owns the descriptor, and temp holds the name that was
    // created.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryNameBeside(target);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Takes the name apart from its end: a.txt.~1234-aB3xYz.tmp loses .tmp, then the dash and six
// letters, and the digits after the mark give 1234. A name that breaks the pattern at any step
// yields nothing, so removeStaleTemporaries() leaves that file alone.
std::optional<pid_t> temporaryFileMaker(std::string_view fileName)
{
    if (fileName.size() <= kSuffix.size() || fileName.substr(fileName.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    std::string_view rest = fileName.substr(0, fileName.size() - kSuffix.size());
    if (rest.size() < kRandomLength + 1 || rest[rest.size() - kRandomLength - 1] != '-')
        return std::nullopt;
    for (char c : rest.substr(rest.size() - kRandomLength))
        if (kAlphabet.find(c) == std::string_view::npos)
            return std::nullopt;
    rest.remove_suffix(kRandomLength + 1);
    // The last mark is the one that counts, as the target's own name may contain the same two
    // characters.
    const std::size_t mark = rest.rfind(kMark);
    if (mark == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = rest.substr(mark + kMark.size());
    // Nine digits at most keep the number within a 32-bit pid_t.
    if (!allDigits(digits) || digits.size() > 9)
        return std::nullopt;
    const std::optional<long long> pid = parseWholeInt(digits);
    if (!pid || *pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

bool processRanSince(pid_t pid, time_t since)
{
    // Signal 0 only tests for the process. A refusal for lack of rights still means that it
    // exists, so ESRCH alone counts as gone.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    // A process id may have been given to a newer process. For a file changed at second 1000, a
    // start at 1001 still counts as the maker and 1002 does not; an unknown start counts as the
    // maker, which keeps the file.
    const std::optional<time_t> start = processStart(pid);
    // The start is known to a second; a process that started within it of the file's change is kept.
    return !start || *start <= since + 1;
}

int removeStaleTemporaries(const std::filesystem::path& folder)
{
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be read, or an error on the way, ends the loop without throwing, and
    // the count so far is returned.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> maker = temporaryFileMaker(it->path().filename().string());
        struct stat st{};
        // lstat() does not follow symbolic links, so a link with a matching name is skipped like a
        // folder.
        if (!maker || ::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (!processRanSince(*maker, st.st_mtim.tv_sec) && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace platform
