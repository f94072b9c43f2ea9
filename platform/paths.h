#pragma once
// Where the programs keep their files on Linux, and how paths stored by the Windows programs
// (drive letters, backslashes) are read back.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::paths {

// The user's configuration folder of the suite: $SURVEY_CONFIG_DIR, else
// $XDG_CONFIG_HOME/survey-suite, else ~/.config/survey-suite. Created when missing.
std::filesystem::path configDir();

// The data root: what the Windows programs put on drive D:. $SURVEY_DATA_ROOT, else ~/survey-data.
// Created when missing.
std::filesystem::path dataRoot();

// Overrides for tests and for the settings dialogs; an empty path goes back to the default.
void setConfigDir(const std::filesystem::path& dir);
void setDataRoot(const std::filesystem::path& dir);

// A path as stored in a file of the Windows programs, made local: both separators are accepted; a
// drive letter ("D:\...") stands for the data root; a relative path is taken against `base` (the
// project folder). A path that is already a POSIX absolute path is kept. The result is as on disk
// (onDisk).
std::filesystem::path fromStoredPath(std::string_view stored, const std::filesystem::path& base);

// The same for a path that a file holds in GBK bytes, as the Windows programs write it: each part is
// the folder those bytes name when it exists (a folder copied from Windows as it is, even with a
// UTF-8 folder of the same name beside it), else as fromStoredPath finds it. `stored` is the text
// as read (UTF-8).
std::filesystem::path fromStoredGbkPath(std::string_view stored, const std::filesystem::path& base);

// A local path as the Windows programs store it: under the data root it becomes "D:\..." with
// backslashes; any other path is kept as it stands. Text as pathText makes it.
std::string toStoredPath(const std::filesystem::path& path);

// File names are bytes. A folder made on Windows and copied without re-encoding keeps its name in
// GBK, which is no UTF-8: such a path must reach every file it leads to as the bytes it is.

// A path as text for the files shared with the Windows programs, which are written in GBK: each part's
// bytes when they are UTF-8, else the part's bytes read as GBK, so that the text shows the name and
// reads back (onDisk) to the same bytes.
std::string pathText(const std::filesystem::path& path);

// The path as it is on disk: each part as written when it exists, else in its GBK bytes when those
// exist (the text of a GBK-named folder, as read from a shared file). Parts that exist in neither
// form stay as written.
std::filesystem::path onDisk(const std::filesystem::path& path);

// A path that a Qt file dialog hands back, as the bytes on disk. Qt shows a name that is not UTF-8
// with replacement characters; such a part is taken as the one entry of its folder that Qt shows the
// same way. When none or several do, the path stays as shown (and is not found).
std::filesystem::path fromDialogPath(const QString& shown);

// A name typed into a save dialog without an extension gets the dialog's default one (".dmf"),
// as the Windows file dialogs add it; an empty name (a cancelled dialog) stays empty.
QString withDefaultExtension(QString chosen, const QString& extension);

} // namespace platform::paths
