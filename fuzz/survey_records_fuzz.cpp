// Survey data files as the depth post-processing reads them; the first byte picks the kind: a
// sampling file (.dep) or a survey record file (.org).
#include "fuzz/fuzz_support.h"
#include "postprocess/deal_deep_records.h"

#include <array>

namespace {

// The editor lists every record with its date and time; the ends are enough to reach the extremes.
void ShowTimes(const postprocess::DealTimeBase& base, const postprocess::DealDeepRecords& records)
{
    if (records.empty())
        return;
    for (const auto* record : {&records.front(), &records.back()}) {
        base.DateText(record->nTime);
        base.TimeText(record->nTime);
    }
}

void ReadSampling(std::string_view bytes)
{
    postprocess::SamplingFileContent content;
    postprocess::ReadSamplingFile(fuzz::WriteFile("LINE1.dep", bytes), content);
    ShowTimes(content.base, content.records);
}

void ReadRecords(std::string_view bytes)
{
    postprocess::DealDeepRecords records;
    const auto result = postprocess::ReadSurveyRecords(fuzz::WriteFile("LINE1.org", bytes), records);
    ShowTimes(result.base, records);
}

constexpr std::array kReaders{ReadSampling, ReadRecords};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunPicked(kReaders, data, size);
}
