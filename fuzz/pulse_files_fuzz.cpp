// Pulse files (.pl1) as the sounder program opens and replays them, apart from any window: the file
// opened for replay (every record indexed on the indexer's worker, the mark name taken from its
// information record), the jump list's queries, then a replay of every record through the drawing
// the echogram, the wave and the ruler panels do of it (ruler records restore the range, settings
// records give the blanking depth and their description, marks their text, pulses their column and
// bottom); and the marks exported as text.
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "sounder/column_geometry.h"
#include "sounder/depth_para.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/fathomix_doc.h"
#include "sounder/pulse_file_indexer.h"
#include "sounder/panel_geometry.h"
#include "sounder/pulse_file_index.h"
#include "sounder/recording_session.h"
#include "sounder/sounder_params.h"

#include <QCoreApplication>
#include <memory>
#include <optional>

namespace {

using namespace sounder;

constexpr int kPanelHeight = 480;
constexpr QSize kWavePanel{120, kPanelHeight};

// What the view and its panels work out of one record.
void Draw(const CESPulse& record, DepthParaState& range)
{
    switch (record.kind()) {
    case CESPulse::kRuler: range.ApplyRulerRecord(record); break;
    case CESPulse::kSettings: {
        // As the echogram takes it: a damaged record is left out.
        const std::optional<SounderParams> params = ReadUsableParamsRecord(record);
        if (!params)
            break;
        std::string lines[4];
        CEchoDeviceCtrl::DescribeParamRecord(*params, lines[0], lines[1], lines[2], lines[3]);
        WaveRowOfDepth(CEchoDeviceCtrl::BlankingDepthOf(*params), range, kPanelHeight);
        break;
    }
    case CESPulse::kMark: MarkText(record); break;
    default: break;
    }
    GridRows rows;
    ComputeGridRows(range, kPanelHeight, rows);
    ForEachRulerTick(range, kPanelHeight, [](const RulerTick&) {});
    if (!record.isPulse())
        return;
    auto column = std::make_unique<PulseColumn>();
    ComputePulseColumn(record, range, kPanelHeight, 1, *column);
    ComputePulseColumn(record, range, kPanelHeight, -1, *column);
    auto trace = std::make_unique<WaveTrace>();
    ComputeWaveTrace(&record, range, kWavePanel, *trace);
    float top = 0.0f, peak = 0.0f;
    FindBottomEcho(record, 0.5f, &top, &peak);
}

void AskTheIndex(const CPulseFileIndex& index, std::int64_t records)
{
    for (std::int64_t n : {std::int64_t{-1}, std::int64_t{0}, records / 2, records, records + 1}) {
        const int at = index.FindElementAtOrBefore(n);
        index.FindRulerLineBefore(n, at);
        index.FindSettingsBefore(n, at);
        index.GetRecordNumber(at);
    }
    for (int selection : {-1, 0, index.GetSize() - 1, index.GetSize()})
        index.ListRows(IndexFilter{}, selection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_pulse_files";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // the session's timers live in a Qt program
    static const bool redirected = [] {
        fuzz::KeepLinkInSideFolder();
        platform::paths::setDataRoot(fuzz::SideFolder());
        platform::paths::setConfigDir(fuzz::SideFolder());
        return true;
    }();
    (void)redirected;
    // One document for the process, as the program has: each input is opened, replayed and closed.
    static CFathomixDoc doc(fuzz::SideFolder());
    fuzz::FreshFolder();
    const auto path = fuzz::WriteFile("LINE1.pl1", fuzz::Bytes(data, size));
    if (!doc.OpenForReplay(path))
        return 0;
    // The index is filled on a worker and handed over through the event loop: all of it first, so
    // an input runs the same way every time.
    while (doc.Indexer().Running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const std::int64_t records = doc.Store().GetCount();
    AskTheIndex(doc.Index(), records);

    DepthParaState range;
    RecordingSession session(doc);
    session.SetRecordSink([&](const CESPulse* record) {
        if (record)
            Draw(*record, range);
    });
    session.SetReplayCycle(false);
    session.StartReplay(1, true);
    for (std::int64_t step = 0; step <= records + 1 && session.Replaying() && !session.ReplayPaused(); ++step)
        session.ReplayStep();
    session.StopReplay();
    std::string error;
    doc.ExportMarks(path.parent_path() / "marks.txt", &error);
    doc.CloseRecordFile();
    MarkNumber::instance().Reset();
    return 0;
}
