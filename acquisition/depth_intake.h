#pragma once
// Depth intake of the survey: the echo-sounder program's depth texts from the link and the raw data
// of the serial sounder formats, read into the depth arrays that the next survey record takes, the
// current depth by the depth mode, and the notices to the depth panels.
#include <string>
#include <string_view>

#include "acquisition/survey_acquisition.h"
#include "devices/device_tables.h"
#include "platform/messages.h"

namespace acquisition {

class CDepthIntake {
public:
    CDepthIntake(SurveyFrameRefs frame, CSurveyAcquisition& survey, SurveyHost& host,
                 platform::ReceiverList& multiChnListeners);

    // WM_PORT_SOUNDER: a line of a sounder serial port (for the byte-frame type the byte itself).
    platform::LRESULT OnSounderPortData(platform::WPARAM wParam, platform::LPARAM lParam);
    // A depth text from the echo-sounder program ("$GPTLV," or "$GPTLQ,").
    void ParseSounderDepthText();
    // Raw sounder data in the current format. A line with a depth that is no finite number within
    // reach (1e5 m, after the format's scale) is taken not at all: the depths stay as they were.
    void ParseSounderData();

    // The first sounder data of a run are noted in the message log.
    void NoteDataSeen();

    // The format the raw data are read with: the device table's row of the project's sounder type.
    void SelectSounderFormat();

    std::string m_strSounderText;
    DefineSounder m_CurrentSounderFormat;
    int m_bDepthInvalid = 0;
    int m_nCurrentChannel = 0;
    int m_bBinFrameStarted = 0;
    int m_nBinFrameLen = 0;
    unsigned char m_abBinFrame[5] = {};

private:
    struct LineStart {
        float high, low;
    };
    LineStart beginLine();
    void endLine(const LineStart& start);
    void takeSounderDepthText();
    void takeSounderData();
    // A depth field in metres (divided by the scale); 0, and the line refused, beyond reach.
    double depthNumber(std::string_view text, float scale = 1.0f);
    void UpdateDepth(double d);
    void ConfigureChannels(std::string_view field);
    void takeChannelLine(std::string_view field);
    bool takeDeso30Line(std::string_view text, float scale);
    // Where the two depths lie in the fixed block of the comma-block and the dual-frequency formats.
    struct DepthBlock {
        std::size_t length;
        std::size_t lowField, highField;
    };
    static constexpr DepthBlock kCommaBlock{17, 1, 3}, kDualBlock{24, 2, 0};
    void takeDepthBlock(const DepthBlock& block, std::string_view from);
    project::ProjectSettings& settings() { return m_frame.data.m_ProjectSettings; }

    SurveyFrameRefs m_frame;
    CSurveyAcquisition& m_survey;
    SurveyHost& m_host;
    platform::ReceiverList& m_multiChnListeners;
    bool m_bOutOfReach = false; // the line being read holds a depth beyond reach
};

} // namespace acquisition
