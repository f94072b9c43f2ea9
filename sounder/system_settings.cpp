/*
 * Moves the system settings between the document and a plain copy that can be edited and checked,
 * and handles the choice of serial ports. ValidateSystemSettings must come before
 * ApplySystemSettings, which does not repeat its checks.
 */
#include "sounder/system_settings.h"

#include <QString>
#include <filesystem>

#include "platform/serial_port.h"
#include "sounder/depth_para.h"
#include "sounder/ini_file.h"
#include "sounder/settings_forms.h"
#include "sounder/string_table.h"

namespace sounder {

SystemSettings ReadSystemSettings(CFathomixDoc& doc)
{
    SystemSettings s;
    s.rulerSeconds = DepthPara().AutoRulerTime;
    s.outType = doc.MarkOut().OutType;
    s.markType = doc.MarkOut().MarkType;
    s.markTimer = int(doc.MarkOut().MarkTimer);
    s.heaveType = doc.Heave().InputType;
    s.font = doc.m_font;
    return s;
}

SettingsRefusal ValidateSystemSettings(const SystemSettings& s)
{
    // The output type is tested first, so when both values are bad only this one is reported.
    if (!OutputTypeAvailable(s.outType))
        return SettingsRefusal::OutputType;
    if (!MarkTimerValid(s.markTimer))
        return SettingsRefusal::MarkTimer;
    return SettingsRefusal::None;
}

std::string RefusalText(SettingsRefusal refusal)
{
    if (refusal == SettingsRefusal::None)
        return {};
    // Any refusal other than OutputType is named as the mark timer; a new enum value needs its own
    // case here.
    const int field = refusal == SettingsRefusal::OutputType ? ids::OutputTypeField : ids::MarkTimerField;
    return FieldRefusalText(field);
}

void ApplySystemSettings(CFathomixDoc& doc, const SystemSettings& s)
{
    // An unknown ruler step keeps the old one, while the other settings are still applied.
    if (RulerIndexOf(s.rulerSeconds) >= 0)
        DepthPara().AutoRulerTime = s.rulerSeconds;
    doc.MarkOut().OutType = s.outType;
    doc.MarkOut().MarkType = s.markType;
    // The cast relies on a validated timer: -1 would become 4294967295.
    doc.MarkOut().MarkTimer = std::uint32_t(s.markTimer);
    doc.Heave().SetInputType(s.heaveType);
    doc.m_font = s.font;
}

std::vector<int> ListSerialPorts(const std::function<bool(int)>& exists)
{
    std::vector<int> ports;
    for (int n = 1; n <= 255; ++n) {
        if (n == 3 || n == 4 || n == 10 || n == 20)
            continue;
        if (exists(n))
            ports.push_back(n);
    }
    return ports;
}

bool SerialPortExists(int port)
{
    // With the error code, a failed lookup gives false instead of throwing.
    std::error_code error;
    return std::filesystem::exists(platform::SerialPortMap::instance().devicePath(port), error);
}

std::string PortNameOfChoice(const std::string& choice, const std::string& closedText)
{
    const QString text = QString::fromStdString(choice).trimmed();
    // The whole trimmed text is compared before the cut at the first space, so a closed text of
    // several words still matches.
    if (text.isEmpty() || text.compare(QString::fromStdString(closedText), Qt::CaseInsensitive) == 0)
        return {};
    return text.section(QLatin1Char(' '), 0, 0).toStdString();
}

void ApplyPortSettings(CSerialCom& port, const CMiniDCB& settings)
{
    port.Settings() = settings;
    if (settings.PortName.empty())
        port.CloseConnection();
    else
        port.OpenConnection(nullptr);
}

} // namespace sounder
