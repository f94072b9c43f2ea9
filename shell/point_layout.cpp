#include "shell/point_layout.h"

#include "project/config_file.h"
#include "project/settings_visitors.h"

namespace shell {
namespace {

template <class Walker>
void walk(Walker& w, PtLayoutConfig& c)
{
    w.section("PtLayoutConfig");
    w.integer("nSelLayoutPtMode", c.nSelLayoutPtMode);
    w.fixed("dMinLayoutPrompt", c.dMinLayoutPrompt, 3);
    w.fixed("dMaxLayoutPrompt", c.dMaxLayoutPrompt, 3);
    w.integer("bSoundPrompt", c.bSoundPrompt);
}

} // namespace

bool WritePtLayoutConfig(const std::filesystem::path& folder, const PtLayoutConfig& config, std::string& error)
{
    project::CConfigFile file;
    if (folder.empty() || !file.Open(folder / kPtLayoutConfigFile)) {
        error = "写配置参数文件错误";
        return false;
    }
    PtLayoutConfig copy = config;
    project::SettingsWriter writer(file, false);
    walk(writer, copy);
    if (!file.Close()) {
        error = file.LastError();
        return false;
    }
    return true;
}

bool ReadPtLayoutConfig(const std::filesystem::path& folder, PtLayoutConfig& config)
{
    project::CConfigFile file;
    if (folder.empty() || !file.Load(folder / kPtLayoutConfigFile))
        return false;
    project::SettingsReader reader(file);
    walk(reader, config);
    return true;
}

std::vector<int> ApplyPointLayoutChoice(StakeoutState& s, const PointLayoutChoice& choice, int operateMode,
                                        const BLToXY& convert, bool& writeConfig)
{
    std::vector<int> commands;
    writeConfig = false;
    if (choice.outcome == PointLayoutChoice::Left) {
        s.pointLayoutOn = 0;
        s.lineGuideOn = 1;
        s.lineLocked = 0;
        s.lineName.clear();
        s.targetSet = 0;
        if (operateMode == kStakeoutPickTool)
            commands.push_back(kVcResetTool);
    } else if (choice.outcome == PointLayoutChoice::Entered) {
        s.beeped = 0;
        s.highlighted = 0;
        switch (choice.config.nSelLayoutPtMode) {
        case 0: commands.push_back(kVcPickStakeoutPoint); break;
        case 1:
            s.target = {};
            s.target.code = choice.code;
            s.target.point = {choice.name, choice.x, choice.y, choice.h};
            s.targetSet = 1;
            commands.push_back(kVcAddStakeoutTarget);
            break;
        case 2: {
            s.target = {};
            s.target.code = choice.llCode;
            s.target.point.name = choice.llName;
            s.target.B = choice.latitude;
            s.target.L = choice.longitude;
            s.target.H = choice.height;
            s.target.latLon = 1;
            if (convert)
                convert(choice.latitude, choice.longitude, choice.height, s.target.point.x, s.target.point.y,
                        s.target.point.z);
            s.targetSet = 1;
            commands.push_back(kVcAddStakeoutTarget);
            break;
        }
        default: break;
        }
        s.config = choice.config;
        s.pointLayoutOn = 1;
        s.lineGuideOn = 0;
        s.lineLocked = 0;
        writeConfig = true;
    }
    commands.push_back(kVcEraseGuidanceLines);
    return commands;
}

} // namespace shell
