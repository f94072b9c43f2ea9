// A survey record file as the chart reads it for its tracks (the loader on its thread) and for the
// track export to DXF.
#include "chart/track_files.h"
#include "fuzz/fuzz_support.h"

#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto folder = fuzz::FreshFolder();
    const auto file = fuzz::WriteFile("LINE1.org", fuzz::Bytes(data, size));

    chart::TrackLoader loader;
    loader.Start({file}, [] {});
    for (bool done = false; !done;) {
        loader.TakeBatches(done);
        if (!done)
            std::this_thread::yield();
    }
    chart::ExportTracks({file}, folder / "tracks.dxf");
    return 0;
}
