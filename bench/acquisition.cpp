// The GPS1 fix pipeline: the cost of one fix from its GGA line to the broadcast, and the time from
// the last byte of a sentence on a pseudo-terminal to the fix listener.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "bench/bench_main.h"
#include "acquisition/rec_to_org.h"
#include "acquisition/survey_acquisition.h"
#include "platform/message_ids.h"
#include "platform/serial_port.h"
#include "platform/system_clock.h"
#include "tests/frameless_survey.h"

// After the engine's headers: the terminal headers define macros (B0) that clash with its names.
#include "../tests/pty_pair.h"

namespace {

using Members = testsupport::SurveyMembers;
using testsupport::QuietHost;

struct Listener {
    void follow(devices::FixFeed& feed)
    {
        subscription = feed.subscribe([this](const OutGpsData&, bool) {
            received = std::chrono::steady_clock::now();
            ++count;
        });
    }
    std::chrono::steady_clock::time_point received;
    std::atomic<long> count{0};
    devices::FixSubscription subscription;
};

const char kGga[] = "$GPGGA,120000.00,3030.00000,N,11415.00000,E,4,12,0.8,10.0,M,0.0,M,1,0001*";

std::string checksummed(const char* body)
{
    unsigned char sum = 0;
    for (const char* p = body + 1; *p && *p != '*'; ++p)
        sum ^= static_cast<unsigned char>(*p);
    char tail[4];
    std::snprintf(tail, sizeof tail, "%02X", sum);
    return std::string(body) + tail;
}

// Fix i of a day at 5 Hz, moving north.
std::string movingFix(int i)
{
    char body[120];
    const double seconds = i * 0.2;
    const int hh = int(seconds / 3600), mm = int(seconds / 60) % 60;
    std::snprintf(body, sizeof body, "$GPGGA,%02d%02d%05.2f,%010.5f,N,11415.00000,E,4,12,0.8,10.0,M,0.0,M,1,0001*",
                  hh, mm, seconds - hh * 3600 - mm * 60, 3030.0 + i * 0.000002);
    return checksummed(body);
}

void BM_FixFromLineToBroadcast(benchmark::State& state)
{
    Members m;
    QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    Listener listener;
    listener.follow(m.m_arrFixListeners);
    const std::string line = checksummed(kGga);
    for (auto _ : state)
        survey.OnGps1Data(reinterpret_cast<platform::WPARAM>(line.c_str()), 80);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixFromLineToBroadcast)->Unit(benchmark::kMicrosecond);

// The same while surveying: every fix becomes a record (one survey point a second) written to
// its record file, at 5 Hz of fix time.
void BM_FixRecordedFromLineToBroadcast(benchmark::State& state)
{
    // Records set the computer's clock to their time; not here.
    platform::setSystemClockHook([](std::time_t) { return false; });
    const auto dir = std::filesystem::temp_directory_path() / ("bench_acquisition_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Members m;
    m.m_szProjectFolder = m.m_szDataFolder = m.m_szAdjustFolder = dir;
    m.m_szProjectFileName = "bench.tak";
    m.m_ProjectSettings.nSounderType = 3; // one main record file
    m.m_ProjectSettings.SaveConfig.bUnlimitSave = 1;
    m.m_ProjectSettings.SaveConfig.GPS1Mode = 0;
    m.m_ProjectSettings.SaveConfig.GPS1Time = 1000;
    QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    Listener listener;
    listener.follow(m.m_arrFixListeners);
    survey.m_strRecordFile = dir / "bench.org";
    survey.m_bNewRecordFile = 1;
    m.m_bSurveying = 1;
    // A day of fixes at 5 Hz, moving north.
    std::vector<std::string> lines;
    for (int i = 0; i < 5 * 86400; i += 1)
        lines.push_back(movingFix(i));
    std::size_t next = 0;
    for (auto _ : state) {
        survey.OnGps1Data(reinterpret_cast<platform::WPARAM>(lines[next].c_str()), 80);
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
    m.files.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FixRecordedFromLineToBroadcast)->Unit(benchmark::kMicrosecond);

// GPS2 beside GPS1: a sentence that only refreshes values (GSA), and a GGA that completes a fix
// (grid, survey point, rows), with the fix recorded on its own once a second of fix time.
void BM_Gps2SentenceWithoutFix(benchmark::State& state)
{
    Members m;
    m.m_ProjectSettings.nGPS2Use = 1;
    QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    const std::string line = checksummed("$GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.8,1.2*");
    for (auto _ : state)
        survey.OnGps2Data(reinterpret_cast<platform::WPARAM>(line.c_str()), 80);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Gps2SentenceWithoutFix)->Unit(benchmark::kMicrosecond);

void BM_Gps2FixFromLine(benchmark::State& state)
{
    const bool recorded = state.range(0) != 0;
    platform::setSystemClockHook([](std::time_t) { return false; });
    const auto dir = std::filesystem::temp_directory_path() / ("bench_gps2_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Members m;
    m.m_szProjectFolder = m.m_szDataFolder = m.m_szAdjustFolder = dir;
    m.m_szProjectFileName = "bench.tak";
    auto& s = m.m_ProjectSettings;
    s.nGPS2Use = 1;
    s.nGPS2Format = 0;
    s.SaveConfig.GPS2Collect = 1;
    s.SaveConfig.GPS2SaveSync = 0; // recorded on its own
    s.SaveConfig.GPS2Mode = 0;
    s.SaveConfig.GPS2Time = 1000;
    QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    survey.m_strRecordFile2 = dir / "bench_2.org";
    m.m_bSurveying = recorded;
    survey.m_bGps2Surveying = recorded;
    std::vector<std::string> lines;
    for (int i = 0; i < 5 * 3600; ++i) {
        char body[120];
        const double seconds = i * 0.2;
        const int hh = int(seconds / 3600), mm = int(seconds / 60) % 60;
        std::snprintf(body, sizeof body, "$GPGGA,%02d%02d%05.2f,%010.5f,N,11415.00000,E,4,12,0.8,10.0,M,0.0,M,1,0001*",
                      hh, mm, seconds - hh * 3600 - mm * 60, 3030.0 + i * 0.000002);
        lines.push_back(checksummed(body));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        survey.OnGps2Data(reinterpret_cast<platform::WPARAM>(lines[next].c_str()), 80);
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
    m.files.WriteOrgRecords({}, project::OrgFileStruct{}, false, true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Gps2FixFromLine)->Arg(0)->Arg(1)->ArgNames({"recorded"})->Unit(benchmark::kMicrosecond);

void BM_PtyLastByteToListener(benchmark::State& state)
{
    testsupport::PtyPair pty(77);
    if (!pty.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    Members m;
    m.m_ProjectSettings.nGps1Port = 77;
    m.m_ProjectSettings.nGps1Bandrate = 115200;
    m.m_ProjectSettings.nGps1Bytesize = 8;
    QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    survey.SetScriptSleep([](int) {});
    Listener listener;
    listener.follow(m.m_arrFixListeners);
    if (!survey.OpenGps1Port(0)) {
        state.SkipWithError("port did not open");
        return;
    }
    const std::string line = checksummed(kGga) + "\r\n";
    for (auto _ : state) {
        const long before = listener.count;
        pty.send(line);
        const auto sent = std::chrono::steady_clock::now();
        while (listener.count == before)
            QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(listener.received - sent).count());
    }
    m.m_portGps1.ClosePort();
}
BENCHMARK(BM_PtyLastByteToListener)->UseManualTime()->Unit(benchmark::kMicrosecond);

// REC to ORG: a capture of 100,000 GGA and depth pairs converted through the fix and record path
// into its ORG file, per point.
void BM_RecToOrgFile(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / ("bench_rec2org_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Members m;
    m.m_szProjectFolder = m.m_szDataFolder = m.m_szAdjustFolder = dir;
    m.m_ProjectSettings.dGMTTime = 8;
    QuietHost host;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    acquisition::CRecToOrgConverter converter(survey, m.refs());
    constexpr int kPoints = 100000;
    {
        std::ofstream rec(dir / "bench.rec", std::ios::binary);
        rec << "DATE 20190412\r\n";
        for (int i = 0; i < kPoints; ++i)
            rec << movingFix(i) << "\r\n$SEREC,0000000000000" << 1200 + i % 100 << ",1250*00\r\n";
    }
    const auto accept = [](const std::filesystem::path&) { return true; };
    for (auto _ : state) {
        const auto outcomes = converter.Convert({{dir / "bench.rec", dir / "bench.org"}}, accept);
        if (outcomes.at(0).nPoints != kPoints)
            state.SkipWithError("points were lost");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecToOrgFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QCoreApplication>(argc, argv);
}
