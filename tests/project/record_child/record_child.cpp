// Records survey points without end into the record file named on the command line and reports
// each record's number on standard output once WriteOrgRecords has returned. The crash test kills
// it at a random moment and checks the file against the reports.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/system_clock.h"
#include "project/survey_file_save.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // Never touch the machine's clock from a test.
    platform::setSystemClockHook([](std::time_t) { return false; });
    project::ProjectFrameData frame;
    project::CSurveyFileSave save(frame);
    save.SetMessageSink([](const project::UserMessage&) {});
    for (long i = 0;; ++i) {
        project::OrgFileStruct record;
        record.strPtName = std::to_string(i);
        record.strDate = "2009-01-31";
        const long second = i % 86400;
        char time[32];
        std::snprintf(time, sizeof time, "%02ld:%02ld:%05.2f", second / 3600, second / 60 % 60,
                      static_cast<double>(second % 60));
        record.strTime = time;
        record.strDepthList = std::string(static_cast<size_t>(i % 300), '9'); // lines of many lengths
        record.strMark = "1";
        if (save.WriteOrgRecords(argv[1], record, true, false) != 1)
            return 3;
        const std::string report = std::to_string(i) + "\n";
        if (::write(1, report.data(), report.size()) != static_cast<ssize_t>(report.size()))
            return 4;
    }
}
