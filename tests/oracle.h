#pragma once
// Running the reference scripts that tests compare against (Shapely/GEOS, ezdxf). They run with
// Debian's python3, where those modules are installed; the first python3 on PATH may lack them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Runs the script with the arguments and returns what it printed; a failing script fails the test
// and gives nothing.
inline QByteArray RunOracle(const QString& script, const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "oracle " << script.toStdString() << " failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// Writes the case lines to a file, runs `script cases answers` and returns the answer lines, one per
// case.
inline std::vector<std::string> AskOracle(const QString& script, const std::vector<std::string>& cases)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("cases.txt")), out = dir.filePath(QStringLiteral("answers.txt"));
    {
        std::ofstream f(in.toStdString());
        for (const auto& c : cases)
            f << c << "\n";
    }
    RunOracle(script, {in, out});
    std::vector<std::string> answers;
    std::ifstream f(out.toStdString());
    for (std::string line; std::getline(f, line);)
        answers.push_back(line);
    EXPECT_EQ(answers.size(), cases.size());
    return answers;
}

} // namespace testsupport
