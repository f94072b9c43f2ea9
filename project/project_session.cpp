#include "project/project_session.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "project/config_file.h"
#include "project/cp_file_reader.h"
#include "project/ini_file_tessaly.h"
#include "project/new_ini_file_corvenal.h"
#include "project/project_version.h"
#include "project/recent_projects.h"

namespace project {
namespace {

namespace fs = std::filesystem;

// A project whose settings file this version wrote: both its files hold every key.
bool isOwnVersionProject(const fs::path& settingsFile, std::string_view softVersion)
{
    CConfigFile file;
    return file.Load(settingsFile) && IsOwnVersionSettingsFile(file, softVersion);
}

// The file name without its last three characters, so that the dot stays.
std::string baseWithDot(const std::string& fileName)
{
    return fileName.size() >= 3 ? fileName.substr(0, fileName.size() - 3) : fileName;
}

// A folder path that ends in a separator, as the project members keep it.
fs::path withTrailingSeparator(fs::path folder)
{
    if (!folder.empty() && folder.has_filename())
        folder /= "";
    return folder;
}

std::string upperExtension(const fs::path& file)
{
    std::string ext = file.extension().string();
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext;
}

// Reads a template of the outside field program (.par, .cp) or of the older product (.spj) into
// the records being prepared; false when the file could not be read.
bool importOutsideTemplate(const std::string& ext, const fs::path& file, ProjectSettings& settings,
                           ConvertPar& par)
{
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    if (ext == "PAR")
        return CNewIniFile_Corvenal().ReadConvertPar(folder, name, par);
    if (ext == "CP")
        return CCpFileReader().Read(folder, name, par);
    return CIniFile_Tessaly().ImportOldProject(folder, name, &par, &settings);
}

} // namespace

void SplitProjectPath(const fs::path& path, fs::path& folder, std::string& fileName)
{
    folder = withTrailingSeparator(path.parent_path());
    fileName = path.filename().string();
}

std::string CoordParFileName(const std::string& settingsFileName)
{
    return baseWithDot(settingsFileName) + "apr";
}

std::string ControlPointFileName(const std::string& settingsFileName)
{
    return baseWithDot(settingsFileName) + "adt";
}

ProjectSession::ProjectSession(ProjectFrameData& frame, OpenProjectData& data, CSurveyFileSave& save,
                               ProjectHost& host)
    : m_frame(frame), m_data(data), m_save(save), m_host(host)
{
    if (m_frame.m_szSoftVersion.empty())
        m_frame.m_szSoftVersion = kSoftVersion;
}

std::string ProjectSession::ProjectFilePath() const
{
    if (!IsProjectOpen())
        return {};
    return (m_frame.m_szProjectFolder / m_data.m_szProjectFileName).string();
}

void ProjectSession::setProjectPaths(const fs::path& folder, const std::string& fileName)
{
    m_frame.m_szProjectFolder = withTrailingSeparator(folder);
    m_data.m_szProjectFileName = fileName;
    m_data.m_szGraphFolder = m_frame.m_szProjectFolder / "Graph" / "";
    m_data.m_szAdjustFolder = m_frame.m_szProjectFolder / "Adjust" / "";
    m_frame.m_szDataFolder = m_frame.m_szProjectFolder / "Data" / "";
    m_data.m_szCoordParFile = m_frame.m_szProjectFolder / CoordParFileName(fileName);
    m_data.m_szControlPointFile = m_data.m_szAdjustFolder / ControlPointFileName(fileName);
}

void ProjectSession::removeStaleSaves() const
{
    // A save cut short by a kill leaves its temporary file beside the target.
    for (const fs::path& folder : {m_frame.m_szProjectFolder, m_data.m_szGraphFolder, m_data.m_szAdjustFolder,
                                   m_frame.m_szDataFolder})
        platform::removeStaleTemporaries(folder);
}

void ProjectSession::clearProjectPaths()
{
    m_frame.m_szProjectFolder.clear();
    m_frame.m_szDataFolder.clear();
    m_data.m_szProjectFileName.clear();
    m_data.m_szGraphFolder.clear();
    m_data.m_szAdjustFolder.clear();
    m_data.m_szCoordParFile.clear();
    m_data.m_szControlPointFile.clear();
}

bool ProjectSession::OpenProject(const fs::path& path)
{
    fs::path folder;
    std::string fileName;
    SplitProjectPath(path, folder, fileName);

    // A settings file that is there but cannot be read as one is not opened on defaults: the project
    // would record in the default grid on the default ports, and the defaults written back would
    // replace what might still be recovered. The open project stays as it is.
    // The same holds for a coordinate-parameter file with a value no conversion can use: opening on
    // the default grid would record every point in the wrong place.
    const auto refused = [this](const fs::path& file, const std::string& fault) {
        if (!fault.empty())
            m_host.MessageBox(RefusedFileText(kReadProjectFailedMessage, file, fault), kErrorCaption, MsgButtons::Ok,
                              MsgIcon::Exclamation);
        return !fault.empty();
    };
    // A coordinate-parameter file of a project this version wrote holds every key: one that lost a
    // section or key was cut short, and its defaults (four parameters off) would move every point.
    const fs::path coordParFile = folder / CoordParFileName(fileName);
    const bool ownVersion = isOwnVersionProject(folder / fileName, m_frame.m_szSoftVersion);
    if (refused(folder / fileName, ProjectSettingsFileFault(folder / fileName, m_frame.m_szSoftVersion)) ||
        refused(coordParFile, CoordParFileFault(coordParFile, ownVersion)))
        return false;
    bool coordParDefaults = false;
    if (CConfigFile coordPar; !coordPar.Load(coordParFile)) {
        // The default grid is no project's: the crew says whether to start the project on it.
        if (m_host.MessageBox(RefusedFileText(kReadCoordParFailedMessage, coordParFile, kCoordParMissingReason) + "\n"
                                  + std::string(kCoordParDefaultsQuestion),
                              kErrorCaption, MsgButtons::YesNo, MsgIcon::Exclamation)
            != MsgResult::Yes)
            return false;
        coordParDefaults = true;
    }

    // Asked before anything of the new project is taken over: a refusal leaves the open one as it is.
    std::string version = ReadProjectVersion(folder / fileName, m_frame.m_szSoftVersion);
    ProjectAge age = CompareProjectVersion(version, m_frame.m_szSoftVersion);
    if (age == ProjectAge::Newer
        && m_host.MessageBox(kNewerVersionQuestion, kWarningCaption, MsgButtons::OkCancel, MsgIcon::Exclamation)
               != MsgResult::Ok)
        return false;

    setProjectPaths(folder, fileName);
    removeStaleSaves();

    // Start from the defaults, not from the previous project: the reader keeps a field's value for
    // a key the file lacks, and the previous project's tracks and counters are not this one's.
    ProjectSettings& settings = m_frame.m_ProjectSettings;
    m_save.InitProjectSettingsDefaults(settings);
    const ProjectFrameData fresh;
    m_frame.m_dShipDraft = fresh.m_dShipDraft;
    m_frame.m_bShowDraftLine = fresh.m_bShowDraftLine;
    m_frame.m_nGPS1PtCount = fresh.m_nGPS1PtCount;
    m_frame.m_nGPS2PtCount = fresh.m_nGPS2PtCount;
    m_frame.m_MultiChnOffsets = fresh.m_MultiChnOffsets;
    m_frame.m_arrRecordFiles.clear();
    if (!m_save.ReadProjectSettings(m_frame.m_szProjectFolder, fileName, &settings, false)) {
        m_save.InitProjectSettingsDefaults(settings);
        m_save.WriteProjectSettings(m_frame.m_szProjectFolder, fileName, settings);
    }

    if (age == ProjectAge::Older) {
        m_host.MessageBox(kOlderVersionMessage, kApplicationName, MsgButtons::Ok, MsgIcon::None);
        settings.szSoftVersion = m_frame.m_szSoftVersion;
    }

    if (coordParDefaults || !m_save.ReadCoordParFile(m_data.m_szCoordParFile, &m_data.m_CoordPar)) {
        InitCoordParDefaults(m_data.m_CoordPar);
        m_save.WriteCoordParFile(m_data.m_szCoordParFile, &m_data.m_CoordPar);
    }
    m_data.m_ConvertPar = m_data.m_CoordPar.convertPar;

    if (!m_save.ReadControlPointFile(m_data.m_szControlPointFile)) {
        m_save.ClearAdjustPoints();
        m_save.WriteControlPointFile(m_data.m_szControlPointFile);
    }

    m_host.LoadGpsDefFile();
    m_host.LoadProjectSounderDef();
    m_data.m_bShowNode = settings.bShowNode;
    m_data.m_bAutoChangeChannel = settings.bAutoChangeChannel;
    m_host.ReadPtLayoutConfig(m_frame.m_szProjectFolder);
    m_host.ReadLineLockConfig(m_frame.m_szProjectFolder);

    // The project's track selection: the chart shows these tracks again, and the record files of
    // the next survey join the list instead of replacing it on disk.
    const fs::path trackList = m_data.m_szAdjustFolder / kTrackSelectFileName;
    std::error_code ec;
    if (fs::exists(trackList, ec))
        m_save.ReadRecordList(trackList);
    m_host.SendViewCommand(VC_LOAD_TRACK_SELECT);
    m_host.SendDataViewCommand(DVC_RELOAD_CONFIG);
    return true;
}

bool ProjectSession::readTemplate(const fs::path& file, ProjectSettings& settings, CoordPar& coordPar)
{
    const std::string ext = upperExtension(file);
    if (ext == "TAK") {
        fs::path folder;
        std::string fileName;
        SplitProjectPath(file, folder, fileName);
        const bool ownVersion = isOwnVersionProject(file, m_frame.m_szSoftVersion);
        bool ok = m_save.ReadProjectSettings(folder, fileName, &settings, m_data.m_bUseOtherProject != 0)
                  && fileName.size() > 4
                  && m_save.ReadCoordParFile(folder / CoordParFileName(fileName), &coordPar, ownVersion);
        if (!ok)
            m_host.MessageBox(kTemplateTakFailedMessage, kMessageCaption, MsgButtons::Ok, MsgIcon::Information);
        return true;
    }
    if (ext == "PAR" || ext == "CP" || ext == "SPJ") {
        if (!importOutsideTemplate(ext, file, settings, coordPar.convertPar))
            m_host.MessageBox(ext == "SPJ" ? kTemplateSpjFailedMessage : kTemplateParFailedMessage, kMessageCaption,
                              MsgButtons::Ok, MsgIcon::Information);
        return true;
    }
    m_host.MessageBox(kTemplateTypeMessage, kMessageCaption, MsgButtons::Ok, MsgIcon::Information);
    return false;
}

int ProjectSession::CreateProject(std::string name, int bTemplate)
{
    m_data.m_bUseOtherProject = bTemplate;
    // The open project is closed from here on; a creation that does not finish leaves none open.
    clearProjectPaths();

    WizardRequest request;
    m_save.InitProjectSettingsDefaults(request.settings);
    InitCoordParDefaults(request.coordPar);
    const fs::path projectFolder = m_data.m_szProjectRoot / name / "";
    // Texts of the wizard and the settings file; read back as the folder on disk.
    request.storagePath = platform::paths::pathText(projectFolder / "Data" / "");

    if (bTemplate) {
        std::optional<fs::path> file = m_host.ChooseTemplateFile(m_data.m_szUserFileFolder);
        if (!file || !readTemplate(*file, request.settings, request.coordPar))
            return 0;
    }
    request.settings.BaseInfo.strProjName = name;
    request.settings.BaseInfo.strProjFilePath = platform::paths::pathText(projectFolder);

    if (!m_host.RunWizard(request))
        return 0;

    const ProjectBaseInfo& info = request.settings.BaseInfo;
    setProjectPaths(platform::paths::fromStoredPath(info.strProjFilePath, m_data.m_szProjectRoot),
                    info.strProjFileName);

    // On the protected system disk the survey would be lost at the next restart: nothing is made
    // there, and no project is left open on that folder for the close to write into.
    if (m_host.LostAtRestart(m_frame.m_szProjectFolder)) {
        m_host.MessageBox(kProtectedDiskMessage, kInfoCaption, MsgButtons::Ok, MsgIcon::Stop);
        m_host.ShowPromptMessage(std::string(kProtectedDiskMessage), 2);
        clearProjectPaths();
        return 0;
    }
    const fs::path settingsFile = m_frame.m_szProjectFolder / m_data.m_szProjectFileName;
    std::error_code ec;
    if (fs::exists(settingsFile, ec)) {
        if (m_host.MessageBox(kOverwriteQuestion, kInfoCaption, MsgButtons::YesNo, MsgIcon::Question)
            != MsgResult::Yes) {
            clearProjectPaths();
            return 0;
        }
        // Only empty folders go; the files in them stay.
        fs::remove(settingsFile, ec);
        for (const fs::path& folder : {m_data.m_szGraphFolder, m_data.m_szAdjustFolder, m_frame.m_szDataFolder,
                                       m_frame.m_szProjectFolder})
            fs::remove(folder.parent_path(), ec);
    }
    for (const fs::path& folder :
         {m_frame.m_szProjectFolder, m_data.m_szGraphFolder, m_data.m_szAdjustFolder, m_frame.m_szDataFolder})
        fs::create_directory(folder, ec);

    writeNewProjectFiles(request);

    m_host.SendDataViewCommand(DVC_RESET);
    m_host.SendViewCommand(VC_RESET_LAYER);
    m_frame.m_arrRecordFiles.clear();
    m_host.SendViewCommand(VC_LOAD_TRACKS);
    return 1;
}

void ProjectSession::writeNewProjectFiles(const WizardRequest& result)
{
    m_frame.m_ProjectSettings = result.settings;
    m_save.WriteProjectSettings(m_frame.m_szProjectFolder, m_data.m_szProjectFileName, m_frame.m_ProjectSettings);
    m_save.ClearAdjustPoints();
    m_save.WriteControlPointFile(m_data.m_szControlPointFile);
    m_data.m_CoordPar = result.coordPar;
    m_data.m_ConvertPar = m_data.m_CoordPar.convertPar;
    m_save.WriteCoordParFile(m_data.m_szCoordParFile, &m_data.m_CoordPar);
}

void ProjectSession::OnModifyProject()
{
    if (!IsProjectOpen()) {
        m_host.MessageBox(kNoProjectMessage, kMessageCaption, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    WizardRequest request;
    request.settings = m_frame.m_ProjectSettings;
    request.coordPar = m_data.m_CoordPar;
    request.storagePath = m_frame.m_szDataFolder.string();
    request.bModify = 1;
    if (!m_host.RunWizard(request))
        return;
    const ProjectBaseInfo& info = request.settings.BaseInfo;
    setProjectPaths(platform::paths::fromStoredPath(info.strProjFilePath, m_frame.m_szProjectFolder),
                    info.strProjFileName);
    writeNewProjectFiles(request);
    m_host.UpdateRefPointPlaneCoords();
}

void ProjectSession::NewOrOpenProject(int bAtStartUp, int nMode)
{
    // A declined save leaves the drawing marked changed: it is dropped only when another project
    // takes the chart, and until then it is still there to be saved, at close as well.
    if (!bAtStartUp && m_host.GraphicsChanged()
        && m_host.MessageBox(kGraphicsChangedQuestion, kMessageCaption, MsgButtons::OkCancel, MsgIcon::Question)
               == MsgResult::Ok)
        m_host.SendViewCommand(VC_SAVE_GRAPHICS);

    NewOpenChoice choice;
    choice.m_nOpenMode = nMode;
    if (!m_host.RunNewOpenDialog(choice)) {
        if (bAtStartUp)
            m_host.PostClose();
        return;
    }
    if (!bAtStartUp && IsProjectOpen())
        WriteProjectSettings();

    std::vector<std::string>& recent = m_data.m_arrRecentProjects;
    if (choice.m_nOpenMode == 0) {
        if (CreateProject(choice.m_szProjectName, choice.m_bUseOtherProject)) {
            m_host.ClearGraphicsChanged(); // the new project's chart starts empty
            recent.insert(recent.begin(), ProjectFilePath());
            WriteRecentProjects();
            m_host.ResetPositionData();
        } else if (bAtStartUp) {
            m_host.PostClose();
        }
    } else if (choice.m_nOpenMode == 1) {
        const int index = choice.m_nSelProject - 1;
        if (index < 0 || index >= static_cast<int>(recent.size())) {
            m_host.MessageBox(kReadProjectFailedMessage, kErrorCaption, MsgButtons::Ok, MsgIcon::Exclamation);
        } else if (recent[index] == ProjectFilePath()) {
            m_host.MessageBox(kAlreadyOpenMessage, kMessageCaption, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        } else {
            std::string path = recent[index];
            recent.erase(recent.begin() + index);
            recent.insert(recent.begin(), path);
            if (OpenProject(path))
                m_host.ClearGraphicsChanged(); // its own drawing replaces the one not saved
            WriteRecentProjects();
        }
    }
    m_host.ResetSurveyDisplay();
    refreshTitle();
}

void ProjectSession::refreshTitle()
{
    m_host.RefreshTitle(platform::paths::pathText(m_frame.m_szProjectFolder / m_data.m_szProjectFileName));
}

int ProjectSession::ReadRecentProjects()
{
    return project::ReadRecentProjects(m_data.m_szUserFileFolder / kRecentFileName, m_data.m_arrRecentProjects);
}

int ProjectSession::WriteRecentProjects()
{
    return project::WriteRecentProjects(m_data.m_szUserFileFolder / kRecentFileName, m_data.m_arrRecentProjects);
}

int ProjectSession::WriteProjectSettings()
{
    if (!IsProjectOpen())
        return 0;
    return m_save.WriteProjectSettings(m_frame.m_szProjectFolder, m_data.m_szProjectFileName,
                                       m_frame.m_ProjectSettings);
}

} // namespace project
