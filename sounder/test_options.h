#pragma once
// Service and test switches from Beta.ini and Test.ini in the program's settings folder. Each file
// is read only when it exists and written back at exit only when it exists, so a user never gets
// them unless someone puts them there.
#include <filesystem>

namespace sounder {

struct TestOptions {
    int FixPara = 1;        // clamp received transmit, sensitivity, filter and auto parameters
    int EnableCommView = 0; // the terminal view command
    int CalculateDepth = 0;
    int CountWENumber = 0;
    int ViewOnIdle = 0;     // draw pulses while neither recording nor replaying
    int FreqStep = 0;       // message-rate counter period, seconds; 0 off
    int Report = 0;         // report binary pulse length errors once
    int VirtualDepth = 0;   // add VirtualDelta to every depth; run the simulated pulse timer
    double VirtualDelta = 0.0;
};

// The one set of options of the process.
TestOptions& Options();

void LoadTestOptions(const std::filesystem::path& folder);
void SaveTestOptions(const std::filesystem::path& folder);

} // namespace sounder
