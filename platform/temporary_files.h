#pragma once
// Temporary files of replacing writes: made exclusively under a name no other writer uses, in the
// target's own folder (so the final rename stays on one file system), and removed again at the next
// start when the process that made them is provably gone.
//
// The name is the target's name, ".~", the maker's process id, "-", six random letters or digits and
// ".tmp" ("sounder.def.~4711-Xa9kQ2.tmp"). A fixed name ("<target>.tmp") would follow a link that
// already sits there and would destroy a user's own file of that name; this pattern is ours alone,
// so the clean-up never touches anything else.
#include <filesystem>
#include <optional>
#include <string_view>
#include <ctime>
#include <sys/types.h>

namespace platform {

// Creates a new, empty temporary file beside target (O_EXCL, never through a link), open for
// writing; its descriptor, or -1 with errno set. temp receives its path.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temp);

// A fresh name of that pattern beside target, for a file, link or node that the caller creates itself
// with a call that fails on an existing name (link, symlink, mknod, O_EXCL); nothing is created here.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& target);

// The process id in a name made by createTemporaryBeside; nothing for every other name.
std::optional<pid_t> temporaryFileMaker(std::string_view fileName);

// Whether process pid runs now and already ran at `since` (seconds of the epoch), so it may still be
// writing a file last changed then. False for a process that is gone and for a later process that
// took over the id; true when that cannot be told (the file is kept).
bool processRanSince(pid_t pid, time_t since);

// Removes the temporaries of our pattern in folder (not in its sub-folders) whose maker is gone;
// the number removed. Files of every other name stay.
int removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace platform
