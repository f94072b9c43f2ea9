/*
 * Chooses the suite's folders and translates paths between the stored Windows form and the bytes
 * on disk. Reading a stored path takes two steps: joinStored builds a local path from the text,
 * then resolveParts checks the disk part by part for a UTF-8 or GBK name. Writing goes the other
 * way, through toStoredPath and pathText. The folder overrides are the only shared state, and one
 * mutex guards them.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace platform::paths {
namespace fs = std::filesystem;
namespace {

// Guards both overrides and is held while folders are created. It is not recursive, so code
// running under it must not call configDir or dataRoot.
std::mutex g_mutex;
fs::path g_configOverride;
fs::path g_dataOverride;

fs::path home()
{
    const char* h = std::getenv("HOME");
    return h && *h ? fs::path(h) : fs::temp_directory_path();
}

fs::path fromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? fs::path(v) : fs::path();
}

// A failed creation is not reported here; the path is returned regardless and the caller meets the
// error on using it.
fs::path ensured(fs::path dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

bool hasDriveLetter(std::string_view s)
{
    // The cast matters for bytes above 127, which may be negative as char and are then undefined
    // for isalpha.
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

} // namespace

fs::path configDir()
{
    // The environment is read anew on each call, so a changed variable takes effect at once unless
    // an override is set.
    std::lock_guard lock(g_mutex);
    if (!g_configOverride.empty())
        return ensured(g_configOverride);
    if (fs::path env = fromEnv("SURVEY_CONFIG_DIR"); !env.empty())
        return ensured(env);
    if (fs::path xdg = fromEnv("XDG_CONFIG_HOME"); !xdg.empty())
        return ensured(xdg / "survey-suite");
    return ensured(home() / ".config" / "survey-suite");
}

fs::path dataRoot()
{
    std::lock_guard lock(g_mutex);
    if (!g_dataOverride.empty())
        return ensured(g_dataOverride);
    if (fs::path env = fromEnv("SURVEY_DATA_ROOT"); !env.empty())
        return ensured(env);
    return ensured(home() / "survey-data");
}

void setConfigDir(const fs::path& dir)
{
    std::lock_guard lock(g_mutex);
    g_configOverride = dir;
}

void setDataRoot(const fs::path& dir)
{
    std::lock_guard lock(g_mutex);
    g_dataOverride = dir;
}

namespace {

// A stored path joined onto its root, each part as the text holds it.
fs::path joinStored(std::string_view stored, const fs::path& base)
{
    if (!stored.empty() && stored.front() == '/')
        return fs::path(std::string(stored)).lexically_normal();

    fs::path root;
    // The letter itself is not kept: "C:\a" and "D:\a" both lead to "a" under the data root.
    if (hasDriveLetter(stored)) {
        root = dataRoot();
        stored.remove_prefix(2);
    } else {
        root = base;
    }
    fs::path out = root;
    size_t start = 0;
    while (start <= stored.size()) {
        // The text must already be UTF-8, where a backslash byte is always a real backslash; in
        // GBK it can be the second half of a character. For "D:\a\\b" the empty parts are dropped,
        // leaving a/b.
        size_t end = stored.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = stored.size();
        std::string_view part = stored.substr(start, end - start);
        if (!part.empty() && part != ".")
            out /= std::string(part);
        start = end + 1;
    }
    return out.lexically_normal();
}

// Each part of the path as it is on disk: the form asked for first (as written, or its GBK bytes),
// else the other. Once a part exists in neither form the rest stays as written.
fs::path resolveParts(const fs::path& path, bool gbkFirst)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts as an existing
    // name.
    const auto exists = [&ec](const fs::path& p) { return fs::exists(fs::symlink_status(p, ec)); };
    fs::path out;
    bool found = true; // every part so far exists: only then can a GBK form of the next be looked up
    for (const fs::path& part : path) {
        fs::path next = out / part;
        if (found) {
            const std::string gbk = utf8ToGbk(part.native());
            // Names alike in both encodings need no second lookup, and a part that is not UTF-8 is
            // not converted again.
            const bool gbkThere = gbk != part.native() && isUtf8(part.native()) && exists(out / gbk);
            // gbkFirst matters only when both forms exist; otherwise the one that is there wins.
            if (gbkThere && (gbkFirst || !exists(next)))
                next = out / gbk;
            else if (!exists(next))
                found = false;
        }
        out = std::move(next);
    }
    return out;
}

} // namespace

fs::path fromStoredPath(std::string_view stored, const fs::path& base)
{
    return onDisk(joinStored(stored, base));
}

fs::path fromStoredGbkPath(std::string_view stored, const fs::path& base)
{
    // onDisk is bypassed because it accepts a path that exists as written, which would hide a GBK
    // folder beside a UTF-8 one.
    return resolveParts(joinStored(stored, base), true);
}

std::string toStoredPath(const fs::path& path)
{
    fs::path root = dataRoot().lexically_normal();
    fs::path rel = path.lexically_normal().lexically_relative(root);
    // Only a first part equal to ".." means outside the root; a name such as "..x" is still
    // inside. With the root /d, "/d/a/b" becomes "D:\a\b" and "/e" stays "/e".
    if (rel.empty() || *rel.begin() == "..")
        return pathText(path);
    std::string out = "D:";
    for (const fs::path& part : rel) {
        if (part == ".")
            continue;
        out += '\\';
        out += pathText(part);
    }
    // The data root itself gives "D:\", since a bare "D:" on Windows means the current folder of
    // that drive.
    if (out == "D:")
        out += '\\';
    return out;
}

std::string pathText(const fs::path& path)
{
    const std::string& bytes = path.native();
    if (isUtf8(bytes))
        return bytes;
    // Part by part: a GBK-named folder may well lie in a UTF-8-named one.
    std::string text;
    for (std::size_t start = 0;;) {
        // Splitting raw bytes at '/' cannot cut a GBK character, whose second byte is never below
        // 0x40.
        const std::size_t end = bytes.find('/', start);
        const std::string_view part = std::string_view(bytes).substr(start, end == std::string::npos ? end : end - start);
        text += isUtf8(part) ? std::string(part) : gbkToUtf8(part);
        if (end == std::string::npos)
            return text;
        text += '/';
        start = end + 1;
    }
}

fs::path onDisk(const fs::path& path)
{
    std::error_code ec;
    if (path.empty() || fs::exists(fs::symlink_status(path, ec)))
        return path;
    return resolveParts(path, false);
}

fs::path fromDialogPath(const QString& shown)
{
    const fs::path asBytes(QFile::encodeName(shown).toStdString());
    std::error_code ec;
    if (fs::exists(fs::symlink_status(asBytes, ec)))
        return asBytes;
    // Splitting drops the leading slash, so it is put back here to keep an absolute path absolute.
    fs::path out = shown.startsWith(QLatin1Char('/')) ? fs::path("/") : fs::path();
    for (const QString& part : shown.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        fs::path next = out / QFile::encodeName(part).toStdString();
        // A name may really contain the replacement character, so the folder is searched only when
        // the literal name is missing.
        if (part.contains(QChar::ReplacementCharacter) && !fs::exists(fs::symlink_status(next, ec))) {
            std::vector<fs::path> alike;
            for (fs::directory_iterator it(out.empty() ? fs::path(".") : out, ec), end; !ec && it != end; it.increment(ec))
                if (QFile::decodeName(QByteArray::fromStdString(it->path().filename().native())) == part)
                    alike.push_back(it->path().filename());
            // Different byte names can be shown alike, and picking one of several would be a guess
            // at the wrong file.
            if (alike.size() == 1)
                next = out / alike.front();
        }
        out = std::move(next);
    }
    return out;
}

QString withDefaultExtension(QString chosen, const QString& extension)
{
    // Whatever follows the last dot counts as an extension: "line1.2" is left alone, while "line1"
    // with ".dmf" becomes "line1.dmf".
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += extension;
    return chosen;
}

} // namespace platform::paths
