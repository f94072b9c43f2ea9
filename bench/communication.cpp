// Bytes per second that the serial port object delivers in line mode, fed through a
// pseudo-terminal by a writer thread that plays a receiver sending NMEA sentences as fast as the
// terminal takes them. Each line crosses from the watcher thread to this (the owner's) thread by a
// synchronous send, as in the program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>

#include "bench/bench_main.h"
#include "devices/communication.h"
#include "platform/message_ids.h"
#include "../tests/pty_pair.h"

namespace {

constexpr char kSentence[] = "$GPGGA,123519.00,4807.0380123,N,01131.0000456,E,4,12,0.9,545.4,M,46.9,M,1,0000*47\r\n";

class LineCounter : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT, platform::WPARAM w, platform::LPARAM) override
    {
        bytes += std::char_traits<char>::length(reinterpret_cast<const char*>(w)) + 1;
        ++lines;
        return 0;
    }
    std::size_t bytes = 0;
    std::size_t lines = 0;
};

void BM_LineModeDelivery(benchmark::State& state)
{
    testsupport::PtyPair pty(60);
    if (!pty.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }

    LineCounter owner;
    CCommunication port;
    port.SetPortSettings(pty.port(), 115200, 0, 8, 0, true, true);
    port.SetOwner(owner.hwnd(), platform::msg::WM_PORT_GPS1);
    if (!port.OpenPort()) {
        state.SkipWithError("cannot open the port");
        return;
    }

    std::atomic<bool> stop{false};
    std::thread device([&] {
        std::string burst;
        for (int i = 0; i < 40; ++i)
            burst += kSentence;
        while (!stop)
            pty.send(burst, 100);
    });

    for (auto _ : state) {
        const std::size_t target = owner.bytes + (1 << 20);
        while (owner.bytes < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));

    stop = true;
    port.ClosePort();
    device.join();
}
BENCHMARK(BM_LineModeDelivery)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QCoreApplication>(argc, argv);
}
