#pragma once
// Helpers of the post-processing tests: a temporary project folder and the Python references they
// run (/usr/bin/python3 with SciPy and ezdxf).
#include <QProcess>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/convert_par.h"
#include "wgs84_grid.h"

namespace pytest {

// "[a, b, ...]" with every digit a double needs.
inline std::string list(const std::vector<double>& values)
{
    std::string s = "[";
    char buf[64];
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%s%.17g", k ? ", " : "", values[k]);
        s += buf;
    }
    return s + "]";
}

inline std::vector<double> numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> out;
    for (double v; in >> v;)
        out.push_back(v);
    return out;
}

// Runs a script (text) or a script file with arguments; its standard output as lines.
inline bool runProcess(const QStringList& arguments, const std::string& input, std::vector<std::string>& lines)
{
    QProcess python;
    python.start("/usr/bin/python3", arguments);
    if (!python.waitForStarted(60000))
        return false;
    python.write(input.data(), qint64(input.size()));
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        std::fprintf(stderr, "python: %s\n", python.readAllStandardError().constData());
        return false;
    }
    std::istringstream out(python.readAllStandardOutput().toStdString());
    lines.clear();
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    return true;
}

inline bool run(const std::string& script, std::vector<std::string>& lines)
{
    return runProcess({"-"}, script, lines);
}

} // namespace pytest

namespace pptest {

inline constexpr double kWgs84A = 6378137.0, kWgs84InvF = 298.257223563;

// The grid of the record tests: transverse Mercator on WGS-84 at 114 deg E.
inline ConvertPar Meridian114Grid()
{
    return testsupport::Wgs84TransverseMercator(114.0);
}

// A folder of its own, removed at the end.
class TempDir {
public:
    TempDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "postprocess-XXXXXX").string();
        m_path = ::mkdtemp(templ.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace pptest
