#include "acquisition/depth_intake.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <numeric>

#include "platform/c_number.h"
#include "platform/message_ids.h"
#include "project/plane_geometry.h"
#include "shell/app_globals.h"

namespace acquisition {

namespace {

constexpr std::string_view kStartReceivingSounder = "开始接收测深仪数据";
constexpr std::string_view kConfigureChannels = "配置多通道。";

// How the parsers read the built-in sounders' lines.
enum : int {
    kTypeSingle = kSounderBraxeSingle,
    kTypeDual = kSounderBraxeDual,
    kTypeMultiChannel = kSounderBraxeMultiChannel,
    kTypeHighLow = kSounderHy1620,           // the high frequency's field, then the low's
    kTypeTagged = kSounderOdomDual,          // a frequency letter before the depth field
    kTypeDeso30 = kSounderDeso30,
    kTypeCommaBlock = kSounderKundsen320m,   // both depths in comma fields of a fixed block
    kTypeTagged2 = kSounderBathy500df,
    kTypeByteFrame = kSounderCis2000,
};

// Comma field n (from 0) of a text.
std::string_view commaField(std::string_view text, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            return {};
        start = comma + 1;
    }
    const std::size_t end = text.find(',', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Metres: deeper than any water and well within a float; a depth beyond it is no sounding.
constexpr double kDepthReach = 1e5;

// Characters [from, from + count) of a text; empty when the text ends before them.
std::string_view slice(std::string_view text, std::size_t from, std::size_t count)
{
    return from < text.size() ? text.substr(from, count) : std::string_view{};
}

} // namespace

CDepthIntake::CDepthIntake(SurveyFrameRefs frame, CSurveyAcquisition& survey, SurveyHost& host,
                           platform::ReceiverList& multiChnListeners)
    : m_frame(frame), m_survey(survey), m_host(host), m_multiChnListeners(multiChnListeners)
{
}

void CDepthIntake::SelectSounderFormat()
{
    const DefineSounder* row = m_survey.m_DeviceTables.SounderAt(settings().nSounderType);
    m_CurrentSounderFormat = row ? *row : DefineSounder{};
}

void CDepthIntake::NoteDataSeen()
{
    if (!m_frame.state.m_bDepthReceived) {
        m_host.Prompt(kStartReceivingSounder, 0);
        m_frame.state.m_bDepthReceived = 1;
    }
}

platform::LRESULT CDepthIntake::OnSounderPortData(platform::WPARAM wParam, platform::LPARAM lParam)
{
    m_survey.m_nSounderNoDataSec = 0;
    m_survey.m_nSounderBytes = int(lParam);
    NoteDataSeen();
    if (settings().nSounderType == kTypeByteFrame) {
        const auto byte = static_cast<unsigned char>(wParam);
        if (!m_bBinFrameStarted) {
            if (byte == 0xAA)
                m_bBinFrameStarted = 1;
            return 1;
        }
        m_abBinFrame[m_nBinFrameLen++] = byte;
        if (m_nBinFrameLen >= 4) {
            ParseSounderData();
            m_bBinFrameStarted = 0;
            m_nBinFrameLen = 0;
            std::fill(std::begin(m_abBinFrame), std::end(m_abBinFrame), 0);
        }
        return 1;
    }
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!text)
        return 1;
    const std::string line(text);
    const std::size_t at = line.find(m_CurrentSounderFormat.strHeader);
    if (at != std::string::npos) {
        m_strSounderText = line.substr(at);
        ParseSounderData();
    }
    return 1;
}

void CDepthIntake::ParseSounderDepthText()
{
    const LineStart start = beginLine();
    takeSounderDepthText();
    endLine(start);
}

void CDepthIntake::ParseSounderData()
{
    const LineStart start = beginLine();
    takeSounderData();
    endLine(start);
}

CDepthIntake::LineStart CDepthIntake::beginLine()
{
    m_bOutOfReach = false;
    return {m_frame.state.m_fDepthHigh, m_frame.state.m_fDepthLow};
}

void CDepthIntake::endLine(const LineStart& start)
{
    if (!m_bOutOfReach)
        return;
    m_frame.state.m_fDepthHigh = start.high;
    m_frame.state.m_fDepthLow = start.low;
}

double CDepthIntake::depthNumber(std::string_view text, float scale)
{
    double v = 0.0;
    if (platform::readBoundedDouble(text, kDepthReach, v) && std::fabs(v / scale) <= kDepthReach)
        return v / scale;
    m_bOutOfReach = true;
    return 0.0;
}

void CDepthIntake::takeSounderDepthText()
{
    const std::string_view text = m_strSounderText;
    double d = 0.0;
    if (text.starts_with("$GPTLV,")) {
        const std::string_view field = slice(text, 7, 6);
        if (field.empty())
            return;
        m_frame.state.m_fDepthHigh = float(depthNumber(field));
        d = m_frame.state.m_fDepthHigh;
    } else if (text.starts_with("$GPTLQ,")) {
        const std::string_view hf = commaField(text, 1);
        const std::string_view lf = commaField(text, 3);
        if (hf.empty())
            return;
        m_frame.state.m_fDepthHigh = float(depthNumber(hf));
        if (!lf.empty())
            m_frame.state.m_fDepthLow = float(depthNumber(lf));
        d = m_frame.state.m_fDepthHigh;
    } else {
        // A text without a depth leaves the depths alone: a zero here would be recorded as a sounding.
        return;
    }
    UpdateDepth(d);
}

void CDepthIntake::takeSounderData()
{
    const DefineSounder& f = m_CurrentSounderFormat;
    const int type = settings().nSounderType;
    const float scale = f.fScale != 0.0f ? f.fScale : 1.0f;
    double d = 0.0;

    if (type == kTypeByteFrame) {
        d = double(m_abBinFrame[2] | (m_abBinFrame[3] << 8)) / 100.0;
        UpdateDepth(d);
        return;
    }
    const std::string_view text = m_strSounderText;
    if (text.size() < 2)
        return;
    if (text.size() > 2 && text[2] == f.chInvalid) {
        m_bDepthInvalid = 1;
        return;
    }
    m_bDepthInvalid = 0;
    const std::size_t start = f.nDepthStart > 0 ? std::size_t(f.nDepthStart - 1) : 0;
    const std::size_t len = std::size_t(std::max(f.nDepthLen, 0));
    const std::string_view field = slice(text, start, len);
    if (field.find("GPTLW") != std::string_view::npos)
        return;
    // No depth field in the text: nothing to take.
    if (field.empty() && type != kTypeDeso30)
        return;
    const auto scaled = [this, scale](std::string_view v) { return float(depthNumber(v, scale)); };
    const std::string_view next = slice(text, start + len, len);
    // The high frequency's depth, then the low frequency's in the next field when there is one.
    const auto takeBoth = [&] {
        m_frame.state.m_fDepthHigh = scaled(field);
        if (!next.empty())
            m_frame.state.m_fDepthLow = scaled(next);
    };

    switch (type) {
    case kTypeMultiChannel:
        takeChannelLine(field);
        UpdateDepth(0.0);
        return;
    case kTypeHighLow:
        takeBoth();
        d = m_frame.state.m_fDepthHigh;
        break;
    case kTypeTagged:
    case kTypeTagged2: {
        const char tag = start > 0 ? text[start - 1] : '\0';
        if (tag == 'B') {
            takeBoth();
        } else if (tag == 'H') {
            m_frame.state.m_fDepthHigh = scaled(field);
        } else if (tag == 'L') {
            m_frame.state.m_fDepthLow = scaled(field);
        }
        d = m_frame.state.m_fDepthHigh;
        break;
    }
    case kTypeCommaBlock:
    case kTypeDual:
        takeDepthBlock(type == kTypeCommaBlock ? kCommaBlock : kDualBlock, slice(text, start, std::string_view::npos));
        d = m_frame.state.m_fDepthHigh;
        break;
    default:
        d = scaled(field);
        if (type == kTypeSingle)
            m_frame.state.m_fDepthHigh = float(d);
        break;
    }
    if (type == kTypeDeso30 && text.size() > 3) {
        if (!takeDeso30Line(text, scale))
            return;
        d = m_frame.state.m_fDepthHigh;
    }
    UpdateDepth(d);
}

// Two depths at comma fields of a block of fixed length, with no scale.
void CDepthIntake::takeDepthBlock(const DepthBlock& block, std::string_view from)
{
    const std::string_view text = slice(from, 0, block.length);
    m_frame.state.m_fDepthLow = float(depthNumber(commaField(text, block.lowField)));
    m_frame.state.m_fDepthHigh = float(depthNumber(commaField(text, block.highField)));
}

// A multi-channel sounder's line: the channel layout (a field without a comma), or one channel's
// depth, stored at its transducer's position while fixes come in.
void CDepthIntake::takeChannelLine(std::string_view field)
{
    if (field.find(',') == std::string_view::npos) {
        ConfigureChannels(field);
        m_survey.UpdateChannelFlags();
        return;
    }
    if (!m_survey.m_CurrentFix.bReceiving)
        return;
    const int channel = int(platform::parseLeadingInt(commaField(field, 0)));
    const project::MultiChnConfig& layout = settings().MultiChn;
    if (channel < 1 || channel > int(layout.Channels.size()))
        return;
    // The transducer sits at the channel's offsets on the vessel; the antenna at the GPS1 offsets.
    // Both turn with the heading about the antenna's plane position.
    const OutGpsData& fix = m_survey.m_CurrentFix;
    const project::MultiChnChannel& entry = layout.Channels[std::size_t(channel - 1)];
    const auto& s = settings();
    struct P {
        double X = 0, Y = 0;
    };
    const P antenna{s.GPS1Offsetx, s.GPS1Offsety};
    const P transducer{entry.levelOffset + s.GPS1Offsetx, entry.levelYOffset + s.GPS1Offsety};
    P at;
    project::RotatePlanePoint(fix.dHeading, antenna, transducer, P{fix.dAntX, fix.dAntY}, at);
    const double z = fix.dAntH + layout.VerticalOffset + s.GPS1Offseth;
    const double depth = depthNumber(commaField(field, 1));
    if (m_bOutOfReach)
        return;
    m_frame.state.m_MultiChnData.UpdateChannel(channel, at.X, at.Y, z, depth, fix.tmTime);
    m_nCurrentChannel = channel;
}

// A DESO 30 line by its fourth character; false for the sounder's own data line ('D'), which holds
// no depth: a zero would be recorded as a sounding. Low frequency only ('E') leaves the
// high-frequency depth the sounding, as with an 'L' tag.
bool CDepthIntake::takeDeso30Line(std::string_view text, float scale)
{
    const char c = text[3];
    if (c == 'D')
        return false;
    if (c == 'E')
        m_frame.state.m_fDepthLow = float(depthNumber(slice(text, 12, 5), scale));
    else
        m_frame.state.m_fDepthHigh = float(depthNumber(slice(text, 6, 5), scale));
    return true;
}

void CDepthIntake::ConfigureChannels(std::string_view field)
{
    m_host.Prompt(kConfigureChannels, 1);
    project::MultiChnConfig& config = settings().MultiChn;
    config.Reset();
    for (std::size_t i = 0; i < field.size(); ++i)
        config.SetChannelEnabled(int(i) + 1, field[i] != '0');
    if (!m_frame.data.m_szProjectFolder.empty())
        m_frame.files.WriteProjectSettings(m_frame.data.m_szProjectFolder, m_frame.project.m_szProjectFileName,
                                           m_frame.data.m_ProjectSettings);
}

void CDepthIntake::UpdateDepth(double d)
{
    if (m_bOutOfReach)
        return; // the line held a depth beyond any water: none of it is taken
    m_survey.NoteDepthArrived();
    if (m_survey.m_bGps1SinceDepth) {
        m_survey.m_bGps1SinceDepth = 0;
        m_frame.state.m_bDepthReceived = 1;
    }
    {
        // The record writer reads the arrays under the same lock.
        std::lock_guard lock(g_DepthDataMutex);
        if (m_frame.state.m_arrPendingDepths.size() > 20)
            m_frame.state.m_arrPendingDepths.clear();
        if (m_frame.state.m_arrPendingDepthsHigh.size() > 40)
            m_frame.state.m_arrPendingDepthsHigh.clear();
        if (m_frame.state.m_arrPendingDepthsLow.size() > 40)
            m_frame.state.m_arrPendingDepthsLow.clear();
        m_frame.state.m_arrPendingDepths.push_back(d);
        m_frame.state.m_arrPendingDepthsHigh.push_back(m_frame.state.m_fDepthHigh);
        m_frame.state.m_arrPendingDepthsLow.push_back(m_frame.state.m_fDepthLow);
        const std::vector<double>& depths = m_frame.state.m_arrPendingDepths;
        double& current = m_frame.state.m_dCurrentDepth;
        if (depths.size() == 1) {
            current = d;
        } else {
            switch (settings().SaveConfig.DeepMode) {
            case 1: current = std::min(current, d); break;
            case 2: current = std::max(current, d); break;
            case 3: current = std::accumulate(depths.begin(), depths.end(), 0.0) / double(depths.size()); break;
            default: current = d; break;
            }
        }
    }
    platform::sendMessage(m_frame.state.m_hDepthTraceWnd, platform::msg::WM_DOCK_REDRAW, 0, 0);
    m_multiChnListeners.sendToAll(platform::msg::WM_MULTICHN_DATA, 0, 0);
}

} // namespace acquisition
