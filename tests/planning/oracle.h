/*
 * Passes case lines to a Python script through files in a temporary folder and reads back one
 * answer line per case, with a helper that turns an answer into numbers.
 */
#pragma once
// Runs the GEOS oracle (layout_oracle.py) over case lines and returns its answer lines.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> AskGeos(const std::vector<std::string>& cases)
{
    QTemporaryDir dir;
    const std::string in = dir.filePath("cases.txt").toStdString();
    const std::string out = dir.filePath("answers.txt").toStdString();
    {
        // The inner block closes the file, so all cases are on disk before Python starts.
        std::ofstream f(in);
        for (const auto& c : cases)
            f << c << "\n";
    }
    QProcess python;
    python.start("/usr/bin/python3", {LAYOUT_ORACLE, QString::fromStdString(in), QString::fromStdString(out)});
    // Waits up to two minutes; a script that cannot start also ends up here.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "oracle failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    std::vector<std::string> answers;
    std::ifstream f(out);
    for (std::string line; std::getline(f, line);)
        answers.push_back(line);
    EXPECT_EQ(answers.size(), cases.size());
    return answers;
}

// Reading stops at the first text that is not a number.
inline std::vector<double> Numbers(const std::string& text)
{
    std::istringstream s(text);
    std::vector<double> v;
    for (double d; s >> d;)
        v.push_back(d);
    return v;
}
