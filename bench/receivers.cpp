// Bytes per second through each binary receiver decoder, on a stream of well-formed messages
// built field by field, fed one byte at a time as the port handler does.
#include <benchmark/benchmark.h>

#include "../tests/devices/binary_streams.h"
#include "devices/gps_bestposb_data.h"
#include "devices/gps_binary_data.h"
#include "devices/gps_compass_data.h"
#include "devices/gps_csi_data.h"

using namespace teststreams;

namespace {

template <class Decoder>
void run(benchmark::State& state, const Bytes& stream)
{
    Decoder decoder;
    for (auto _ : state) {
        for (unsigned char b : stream)
            decoder.PushByte(b);
        benchmark::DoNotOptimize(decoder.m_receiveData);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

Bytes repeat(const Bytes& one, int n)
{
    Bytes all;
    for (int i = 0; i < n; ++i)
        all = all + one;
    return all;
}

void BM_Bestposb(benchmark::State& state) { run<CGpsBestposbData>(state, repeat(bestposLog(Bestpos{}, 1000), 100)); }

void BM_Binary01(benchmark::State& state)
{
    run<CGpsBinaryData>(state, repeat(frame01(20, Bytes(71, 1)) + frame01(33, Bytes(61, 2)), 100));
}

void BM_Compass(benchmark::State& state)
{
    Bytes dop(12, 0);
    run<CGpsCompassData>(state, repeat(bestposLog(Bestpos{}, 0) + novatelLog(174, dop) + novatelLog(911, Bytes(4 + 12 * 20 + 3, 0)), 50));
}

void BM_Csi(benchmark::State& state)
{
    run<CGpsCSIData>(state, repeat(binMessage(1, Bytes(52, 3)) + binMessage(2, Bytes(16, 4)) + binMessage(99, Bytes(304, 5)), 50));
}

} // namespace

BENCHMARK(BM_Bestposb);
BENCHMARK(BM_Binary01);
BENCHMARK(BM_Compass);
BENCHMARK(BM_Csi);
BENCHMARK_MAIN();
