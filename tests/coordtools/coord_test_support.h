#pragma once
// A temporary project folder and raw file access for the coordinate-tool tests.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"

namespace coordtest {

class Folder {
public:
    std::filesystem::path path(const std::string& name) const
    {
        return std::filesystem::path(m_dir.path().toStdString()) / name;
    }
    // Writes UTF-8 lines as the Windows programs do: GBK, each ended by CR LF.
    std::filesystem::path write(const std::string& name, const std::vector<std::string>& lines) const
    {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\r\n";
        const auto p = path(name);
        std::ofstream(p, std::ios::binary) << platform::utf8ToGbk(text);
        return p;
    }
    // The file's bytes as they are on disk.
    std::string bytes(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    QTemporaryDir m_dir;
};

// A record-file line with the given fields (numbered from 1) set and the rest empty.
inline std::string recordLine(std::initializer_list<std::pair<int, std::string>> fields)
{
    std::vector<std::string> cols(35);
    for (const auto& [n, text] : fields)
        cols[n - 1] = text;
    std::string line;
    for (const std::string& c : cols)
        line += c + ",";
    return line;
}

} // namespace coordtest
