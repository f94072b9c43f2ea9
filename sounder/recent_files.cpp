/*
 * Keeps a short list of file paths as numbered values under one per-user registry key. Each change
 * reads the list whole, edits it in memory and writes it back whole, so the stored names run from
 * File1 without gaps.
 */
#include "sounder/recent_files.h"

#include <algorithm>

#include "platform/registry.h"
#include "sounder/string_table.h"

namespace sounder {
namespace {

using platform::registry::Root;

std::string listKey() { return "Software\\" + LoadString(ids::ProfileKey) + "\\Fathomix\\Recent File List"; }
std::string entryName(std::size_t i) { return "File" + std::to_string(i + 1); }

void writeList(const std::vector<std::string>& files)
{
    const std::string key = listKey();
    // Deleting the key first drops leftover values: after a list of four shrinks to two, File3 and
    // File4 would otherwise still be read back.
    platform::registry::deleteKey(Root::CurrentUser, key);
    platform::registry::createKey(Root::CurrentUser, key);
    for (std::size_t i = 0; i < files.size(); ++i)
        platform::registry::writeString(Root::CurrentUser, key, entryName(i), files[i]);
}

bool isPulseFileEntry(const std::string& entry)
{
    const auto dot = entry.rfind('.');
    return dot != std::string::npos && entry.substr(dot + 1) == "pl1";
}

} // namespace

std::vector<std::string> ReadRecentFiles()
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < kRecentFiles; ++i) {
        const auto entry = platform::registry::readValue(Root::CurrentUser, listKey(), entryName(i));
        // Missing and empty slots are skipped, so the result can be shorter than kRecentFiles:
        // File1 and File3 alone give two entries.
        if (entry && !entry->empty())
            files.push_back(*entry);
    }
    return files;
}

void AddRecentFile(const std::string& path)
{
    if (path.empty())
        return;
    std::vector<std::string> files = ReadRecentFiles();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kRecentFiles)
        files.resize(kRecentFiles);
    writeList(files);
}

void CleanRecentFiles()
{
    if (!platform::registry::keyExists(Root::CurrentUser, listKey()))
        return;
    std::vector<std::string> kept = ReadRecentFiles();
    kept.erase(std::remove_if(kept.begin(), kept.end(), isPulseFileEntry), kept.end());
    writeList(kept);
}

} // namespace sounder
