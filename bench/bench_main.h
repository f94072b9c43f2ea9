#pragma once
// The main of the benchmark programs that need Qt's application object (an event loop, fonts or
// widgets): on the offscreen platform, so they run without a display.
#include <benchmark/benchmark.h>
#include <cstdlib>

template <class App>
int RunBenchmarksWith(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
