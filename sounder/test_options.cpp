/*
 * Keeps one process-wide set of switches and moves it between memory and two ini files in a given
 * folder. Loading overwrites the built-in defaults one file at a time, and saving writes the same
 * keys back, so a folder with neither file leaves both the defaults and the disk as they were.
 */
#include "sounder/test_options.h"

#include "sounder/ini_file.h"
#include "sounder/sounder_params.h"

namespace sounder {

TestOptions& Options()
{
    static TestOptions options;
    return options;
}

void LoadTestOptions(const std::filesystem::path& folder)
{
    TestOptions& o = Options();
    const IniFile beta(folder / "Beta.ini");
    if (beta.exists()) {
        // The fallback is not the struct's default: without Beta.ini FixPara stays 1, but a
        // Beta.ini lacking the key sets it to 0.
        o.FixPara = beta.getInt("UI", "FixPara", 0);
        o.EnableCommView = beta.getInt("UI", "EnableCommView", 1);
        o.CalculateDepth = beta.getInt("Wave", "CalculateDepth", 1);
        o.CountWENumber = beta.getInt("Wave", "CountWENumber", 1);
        o.ViewOnIdle = beta.getInt("Wave", "ViewOnIdle", 1);
        o.FreqStep = beta.getInt("FreqCount", "Step", 2);
        o.Report = beta.getInt("Error", "Report", 1);
    }
    const IniFile test(folder / "Test.ini");
    if (test.exists()) {
        o.VirtualDepth = test.getInt("View", "VirtualDepth", 0);
        o.VirtualDelta = ReadSounderValue(test.getString("View", "VirtualDelta", "0.00", 12), 0.0f);
    }
}

void SaveTestOptions(const std::filesystem::path& folder)
{
    const TestOptions& o = Options();
    // Any non-zero switch is written as 1, so a loaded 5 comes back as 1; FreqStep is a number and
    // bypasses this.
    auto flag = [](int v) { return v ? "1" : "0"; };
    IniFile beta(folder / "Beta.ini");
    if (beta.exists()) {
        beta.setString("UI", "FixPara", flag(o.FixPara));
        beta.setString("UI", "EnableCommView", flag(o.EnableCommView));
        beta.setString("Wave", "CalculateDepth", flag(o.CalculateDepth));
        beta.setString("Wave", "CountWENumber", flag(o.CountWENumber));
        beta.setString("Wave", "ViewOnIdle", flag(o.ViewOnIdle));
        beta.setString("FreqCount", "Step", format("%d", o.FreqStep));
        beta.setString("Error", "Report", flag(o.Report));
        beta.save();
    }
    IniFile test(folder / "Test.ini");
    if (test.exists()) {
        test.setString("View", "VirtualDepth", flag(o.VirtualDepth));
        // Only two decimals survive a save: 1.234 is stored as 1.23.
        test.setString("View", "VirtualDelta", format("%.2lf", o.VirtualDelta));
        test.save();
    }
}

} // namespace sounder
