#pragma once
// The project flow of the survey program: opening a project from its settings file, creating one
// with the wizard, modifying the open one, the new/open request that leads to either, and the
// recent-project list. It works on the frame's project members (ProjectFrameData and
// OpenProjectData, which the frame derives from) and reaches the frame's windows, dialogs and
// message boxes through ProjectHost, so it runs and is tested without the frame.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/convert_par.h"
#include "project/project_frame_data.h"
#include "platform/mountinfo.h"
#include "project/survey_file_save.h"

namespace project {

// The program's own version; projects written by a later one need the user's OK to open.
inline constexpr std::string_view kSoftVersion = "2014.08.08";

// Chart view and live data panel commands the flow sends.
inline constexpr int VC_SAVE_GRAPHICS = 16;
inline constexpr int VC_LOAD_TRACK_SELECT = 21;
inline constexpr int VC_LOAD_TRACKS = 33;
inline constexpr int VC_RESET_LAYER = 37;
inline constexpr int DVC_RELOAD_CONFIG = 1;
inline constexpr int DVC_RESET = 2;

// Menu commands of the project menu.
inline constexpr int ID_NEW_PROJECT = 32796;
inline constexpr int ID_OPEN_PROJECT = 32797;
inline constexpr int ID_MODIFY_PROJECT = 32938;

// Messages of the flow.
inline constexpr std::string_view kNewerVersionQuestion = "当前软件需要更新以打开当前工程,是否确认打开？";
inline constexpr std::string_view kWarningCaption = "警告";
inline constexpr std::string_view kOlderVersionMessage = "当前工程为以前版本!";
inline constexpr std::string_view kGraphicsChangedQuestion = "打开的工程中图形已经改变，是否需要保存？";
inline constexpr std::string_view kReadProjectFailedMessage = "读取水上工程参数文件错误！";
inline constexpr std::string_view kErrorCaption = "错误";
// What a command that works on the open project says when there is none.
inline constexpr std::string_view kNoProjectMessage = "没有打开的工程：请先新建或打开一个工程。";
inline constexpr std::string_view kCoordParMissingReason = "文件不存在或无法读取";
inline constexpr std::string_view kCoordParDefaultsQuestion =
    "以默认坐标系统参数（中央子午线0）打开工程并写入该文件吗？选“否”则不打开工程。";
inline constexpr std::string_view kAlreadyOpenMessage = "该工程已经打开！";
inline constexpr std::string_view kChooseTemplateTitle = "选择套用参数的工程";
inline constexpr std::string_view kTemplateTakFailedMessage = "工程文件打开错误！";
inline constexpr std::string_view kTemplateParFailedMessage = "读取野测通参数文件错误！";
inline constexpr std::string_view kTemplateSpjFailedMessage = "读取Velmar98参数文件错误！";
inline constexpr std::string_view kTemplateTypeMessage = "打开的文件类型不正确！";
inline constexpr std::string_view kOverwriteQuestion = "此文件已经存在,要覆盖它吗?";
inline constexpr std::string_view kInfoCaption = "信息提示";
inline constexpr std::string_view kInvalidNameMessage = "工程名称无效，请输入有效的工程名称！";
inline constexpr std::string_view kProtectedDiskMessage =
    "C盘写保护,数据将重启后丢失,请重新设置数据存贮路径为其它盘符!";

// The frame's members of the open project besides those the project files carry.
struct OpenProjectData {
    std::string m_szProjectFileName; // settings file name, with its extension
    std::filesystem::path m_szGraphFolder;
    std::filesystem::path m_szAdjustFolder;
    std::filesystem::path m_szCoordParFile;
    std::filesystem::path m_szControlPointFile;
    CoordPar m_CoordPar;
    ConvertPar m_ConvertPar; // working copy used by every conversion
    int m_bShowNode = 1;
    int m_bAutoChangeChannel = 0;
    std::filesystem::path m_szProjectRoot;    // default parent of new project folders
    std::filesystem::path m_szUserFileFolder; // recent list, gps.def, sounder.def
    std::vector<std::string> m_arrRecentProjects;
    int m_bUseOtherProject = 0;
};

// What the new/open dialog hands back.
struct NewOpenChoice {
    int m_nOpenMode = 0; // 0 new, 1 open; preset by the caller
    std::string m_szProjectName;
    int m_bUseOtherProject = 0;
    int m_nSelProject = -1; // row n >= 1 stands for recent entry n - 1
};

// What the wizard is given and hands back.
struct WizardRequest {
    ProjectSettings settings;
    CoordPar coordPar;
    std::string storagePath; // preset of the collection page's storage-path field
    int bModify = 0;
};

// What the frame provides to the flow.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    virtual MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                 MsgIcon icon) = 0;
    virtual void ShowPromptMessage(const std::string& text, int level) = 0;
    // The window text: the main title, "--" and the given project path.
    virtual void RefreshTitle(const std::string& projectPath) = 0;

    // Dialogs. Each returns false when the user cancels.
    virtual bool RunNewOpenDialog(NewOpenChoice& choice) = 0;
    virtual bool RunWizard(WizardRequest& request) = 0;
    virtual std::optional<std::filesystem::path> ChooseTemplateFile(const std::filesystem::path& startFolder) = 0;

    // The chart's and the panels' part; every call is done when it returns.
    virtual void SendViewCommand(int code) = 0;
    virtual void SendDataViewCommand(int code) = 0;
    virtual bool GraphicsChanged() const = 0;
    virtual void ClearGraphicsChanged() = 0;

    // Files of other subsystems that belong to the open project.
    virtual void LoadGpsDefFile() = 0;
    virtual void LoadProjectSounderDef() = 0;
    virtual void ReadPtLayoutConfig(const std::filesystem::path& projectFolder) = 0;
    virtual void ReadLineLockConfig(const std::filesystem::path& projectFolder) = 0;

    // Whether what is written into the folder is gone at the next restart (a write-protected system
    // disk).
    virtual bool LostAtRestart(const std::filesystem::path& folder) const { return platform::LostAtRestart(folder); }

    virtual void ResetPositionData() = 0;
    virtual void ResetSurveyDisplay() = 0;
    virtual void UpdateRefPointPlaneCoords() = 0;
    // Ends the program (a cancelled project choice at start-up).
    virtual void PostClose() = 0;
};

class ProjectSession {
public:
    ProjectSession(ProjectFrameData& frame, OpenProjectData& data, CSurveyFileSave& save, ProjectHost& host);

    bool IsProjectOpen() const { return !m_frame.m_szProjectFolder.empty(); }
    // Folder and file name of the open project's settings file ("" when none is open).
    std::string ProjectFilePath() const;

    // Makes the project of the settings file at path the open one; false when the user refused to
    // open a project of a later program version, or when the settings file is there but damaged
    // (reported with its path); nothing changed then.
    bool OpenProject(const std::filesystem::path& path);
    // 1 when a project was created and is now open.
    int CreateProject(std::string name, int bTemplate);
    void OnModifyProject();
    void NewOrOpenProject(int bAtStartUp, int nMode);
    void OnNewProject() { NewOrOpenProject(0, 0); }
    void OnOpenProject() { NewOrOpenProject(0, 1); }

    int ReadRecentProjects();
    int WriteRecentProjects();

    // Rewrites the open project's settings file; writes nothing and returns 0 when no project is
    // open. Every settings command saves through this.
    int WriteProjectSettings();

private:
    void setProjectPaths(const std::filesystem::path& folder, const std::string& fileName);
    void clearProjectPaths();
    void removeStaleSaves() const;
    bool readTemplate(const std::filesystem::path& file, ProjectSettings& settings, CoordPar& coordPar);
    void writeNewProjectFiles(const WizardRequest& result);
    void refreshTitle();

    ProjectFrameData& m_frame;
    OpenProjectData& m_data;
    CSurveyFileSave& m_save;
    ProjectHost& m_host;
};

// Splits a settings-file path into its folder (with a trailing separator) and its file name.
void SplitProjectPath(const std::filesystem::path& path, std::filesystem::path& folder, std::string& fileName);

// The coordinate-parameter and control-point file names of a settings file: its name with the
// extension replaced ("survey1.tak" gives "survey1.apr" and "survey1.adt").
std::string CoordParFileName(const std::string& settingsFileName);
std::string ControlPointFileName(const std::string& settingsFileName);

} // namespace project
