/*
 * Writes a complete project below a given root in the constructor, after which the accessors hand
 * out the paths and the format list. Stations and survey records come from generators with fixed
 * seeds, so each project holds the same numbers and tests may rely on exact counts. The station
 * times are laid around the survey's few minutes about midnight, so that some stations cover all
 * of it, some a part and one nothing. The format list is kept in memory as well as on disk, for
 * users that need one or the other.
 */
#pragma once
// A small survey project for the correction tests, written by the test: a sampling file and a survey
// record file that pass midnight, the four error tables, tide stations of several layouts and two
// user result formats.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"
#include "postprocess/adjust_files.h"
#include "postprocess/deal_format.h"
#include "postprocess/tide_station_store.h"
#include "postprocess_test_support.h"

namespace pptest {

struct StationSpec {
    const char* name;
    double x, y;
    const char* firstDate;
    // Minutes since midnight; together with the rows it may run past 24 * 60, which writeStations
    // carries into the next day.
    int firstMinute; // of firstDate
    int rows;        // every 10 minutes
};

// S1 spans the survey, S2 part of it, S3 and S5 more stations nearby, S4 lies 250 km away, S6 and
// S7 are on one line with S1, S8 stands where S1 stands, S9 has only another day.
inline const std::vector<StationSpec>& stationSpecs()
{
    // S6 and S7 lie at (256, 128) and (512, 256) from S1, whole numbers with 256 * 256 = 128 *
    // 512, so the three are exactly on one line. S2 starts at 23:58, two minutes after the
    // survey's start, so the first records fall outside it.
    static const std::vector<StationSpec> specs = {
        {"S1", 2558100.0, 434900.0, "2026-03-14", 23 * 60, 12},
        {"S2", 2558500.0, 435400.0, "2026-03-14", 23 * 60 + 58, 3},
        {"S3", 2557800.0, 435600.0, "2026-03-14", 23 * 60 + 30, 9},
        {"S4", 2808100.5, 434900.0, "2026-03-14", 23 * 60, 12},
        {"S5", 2558300.0, 434700.0, "2026-03-14", 23 * 60 + 40, 6},
        {"S6", 2558356.0, 435028.0, "2026-03-14", 23 * 60 + 30, 9},
        {"S7", 2558612.0, 435156.0, "2026-03-14", 23 * 60 + 30, 9},
        {"S8", 2558100.0, 434900.0, "2026-03-14", 23 * 60 + 30, 9},
        {"S9", 2558000.0, 435000.0, "2026-03-12", 8 * 60, 6},
    };
    return specs;
}

class CorrectionProject {
public:
    // The folders must exist before the files are written, and m_root must be set before adjust()
    // is called.
    explicit CorrectionProject(const std::filesystem::path& root) : m_root(root)
    {
        std::filesystem::create_directories(adjust());
        std::filesystem::create_directories(root / "Data");
        writeTables();
        writeStations();
        writeSources();
        writeFormats();
    }
    std::filesystem::path adjust() const { return m_root / "Adjust"; }
    std::filesystem::path samplingFile() const { return m_root / "Data" / "line1.dep"; }
    std::filesystem::path recordFile() const { return m_root / "Data" / "line2.org"; }
    std::filesystem::path formatFile() const { return m_root / "dealformat.fmt"; }
    // The same list as in formatFile(): the engine can take this one while another program reads
    // the file.
    const postprocess::DealFormatList& formats() const { return m_formats; }
    std::string station(const std::string& name) const { return postprocess::StationPath(adjust(), name).string(); }

private:
    void writeTables()
    {
        using namespace postprocess;
        SaveCoordCorrection(adjust() / adjust::kCoordFile, {0.15, -0.02, 0.031});
        SaveDepthCorrection(adjust() / adjust::kDepthFile, {0.1, 1.01});
        // Values are passed as text and the first column must rise from row to row. The generated
        // depths stay between 3 and 17.2, inside these rows.
        SaveCorrectionTable(adjust() / adjust::kSounderFile,
                            {{"0.0", "0.05"}, {"5.0", "0.12"}, {"10.0", "0.2"}, {"20.0", "0.26"}, {"40", "0.1"}});
        // Knots: the vessel runs about 3 to 6 knots in the generated files.
        SaveCorrectionTable(adjust() / adjust::kSpeedFile,
                            {{"0", "0.0"}, {"2", "0.03"}, {"4", "0.07"}, {"6", "0.16"}, {"10", "0.3"}});
    }

    void writeStations()
    {
        std::mt19937 random(7);
        for (const StationSpec& s : stationSpecs()) {
            postprocess::TideStationFile file;
            file.x = s.x;
            file.y = s.y;
            double level = 300.0 + double(random() % 100);
            for (int k = 0; k < s.rows; ++k) {
                // S2's third row: 23 * 60 + 58 + 20 = 1458, less 1440 is 18, so 00:18 on the 15th.
                // The fixed date means that a station running past midnight must start on the
                // 14th.
                int minute = s.firstMinute + 10 * k;
                std::string date = s.firstDate;
                if (minute >= 24 * 60) {
                    minute -= 24 * 60;
                    date = "2026-03-15";
                }
                char time[16];
                std::snprintf(time, sizeof time, "%02d:%02d", minute / 60, minute % 60);
                // A step of -20 to 20. The cast comes before the subtraction because the
                // generator's numbers are unsigned and 5 - 20 would wrap round.
                level += double(int(random() % 41) - 20);
                file.rows.push_back({date, time, level});
            }
            postprocess::WriteStationFile(postprocess::StationPath(adjust(), s.name), file);
        }
    }

    // Records every ~7.3 s from 23:56, so the survey passes midnight; two share a time.
    void writeSources()
    {
        std::mt19937 random(11);
        // The sampling file opens with a header line; the record file has none and starts with its
        // first record.
        std::string dep = "sampling,2,5.00,1,5.00,VER1,\r\n", org;
        double seconds = 23 * 3600 + 56 * 60 + 0.4, x = 2558250.0, y = 435010.0;
        for (int k = 0; k < 70; ++k) {
            // Steps of 5.00 to 9.99 s; record 12 takes none and so has the time of record 11. It
            // also draws no number, so changing this condition shifts the random values after it.
            if (k != 12)
                seconds += 5.0 + double(random() % 500) / 100.0;
            x += 2.0 + double(random() % 300) / 100.0;
            y += 1.0 + double(random() % 200) / 100.0;
            const bool nextDay = seconds >= 86400.0;
            // 86405.25 becomes 5.25, written as 00:00:05.25 with the next day's date. Times are in
            // hundredths, so two decimals do not round 59.99 up to 60.
            const double s = nextDay ? seconds - 86400.0 : seconds;
            char date[16], time[32], head[256];
            std::snprintf(date, sizeof date, "2026-03-%02d", nextDay ? 15 : 14);
            std::snprintf(time, sizeof time, "%02d:%02d:%05.2f", int(s) / 3600, int(s) / 60 % 60, std::fmod(s, 60.0));
            // Names 4, 13, 22 and so on are not ASCII, which brings the encoding into play.
            const std::string name = k % 9 == 4 ? "测点" + std::to_string(k) : "P" + std::to_string(k);
            std::snprintf(head, sizeof head, "%s,%s,%s,22.3015123456,113.5523456789,%.3f,1.800,%.3f,%.3f,%.3f,",
                          name.c_str(), date, time, 12.0 + k * 0.01, x, y, 1.2 + (k % 5) * 0.01);
            const std::string quality = "4,0.012,0.020,1.6,0.9,1.3,12,0,TIME,1,";
            const double depth = 3.0 + 14.0 * std::fabs(std::sin(k * 0.17)) + double(random() % 100) / 1000.0;
            char depths[96], fix[32];
            std::snprintf(depths, sizeof depths, "%.2f", depth);
            // Offset by 0.013 and with a third decimal, so a mix-up of the two depth columns shows
            // in the results.
            std::snprintf(fix, sizeof fix, "%.3f", depth + 0.013);
            // "0" for k = 3, 10, ... 66, ten of the 70 records.
            const char* kept = k % 7 == 3 ? "0" : "1";
            dep += head + quality + depths + "," + fix + ",,,," + kept + ",0.000,0.000,0.000,0.000,0.000,0.000,\r\n";
            // Reuses the buffer, so the dep line must be complete by now. The org field packs
            // three depths with * between them and #0 at the end.
            std::snprintf(depths, sizeof depths, "%.3f*%.3f*%s#0", depth - 0.4, depth - 0.2, fix);
            // Odd records are marked "1", even ones have an empty field; three more values end the
            // line.
            org += head + quality + depths + "," + fix + ",,,," + (k % 2 ? "1" : "") +
                   ",0.000,0.000,0.000,0.000,0.000,0.000,45.20,2.31,0.002,\r\n";
        }
        // Built as UTF-8 and converted once as a whole, since the files are in GBK.
        writeBytes(samplingFile(), platform::utf8ToGbk(dep));
        writeBytes(recordFile(), platform::utf8ToGbk(org));
    }

    void writeFormats()
    {
        postprocess::DealFormatFileStruct single;
        single.strFormatName = "定位";
        single.strDescription = "点名 坐标 水深";
        single.strSeparator = ",";
        single.strPosExt = "txt";
        single.strPosCodes = "0:7:8:11:12:20:22:";
        postprocess::DealFormatFileStruct pair;
        // Makes this format write a second file, with an extension and codes of its own.
        pair.bDepthFile = 1;
        pair.strFormatName = "两个文件";
        pair.strSeparator = "; ";
        pair.strPosExt = "pos";
        pair.strPosCodes = "22:0:1:2:21:9:10:";
        pair.strDepthExt = "dpt";
        pair.strDepthCodes = "22:0:11:12:20:3:4:5:6:13:14:15:16:17:18:19:";
        // Counts as the result format number does: 3 is the first of the list, 4 the second.
        m_formats.nSelected = 4;
        m_formats.formats = {single, pair};
        std::string error;
        postprocess::WriteFormatFile(formatFile(), m_formats, error);
    }

    std::filesystem::path m_root;
    postprocess::DealFormatList m_formats;
};

} // namespace pptest
