#pragma once
// The dialog half of what the frame provides to the project flow: message boxes, the new/open
// dialog, the wizard and the template file choice, over the frame's project members. The frame
// derives from it and adds its windows' half (title, chart, panels, device files).
#include <QString>
#include <filesystem>
#include <optional>
#include <string_view>

#include "project/project_session.h"

class QWidget;

namespace project::ui {

// A file filter of the program's string table ("text|*.a;*.b|...|") as the file dialogs take it.
QString FileDialogFilter(std::string_view filter);

class ProjectDialogHost : public ProjectHost {
public:
    ProjectDialogHost(QWidget* parent, ProjectFrameData& frame, OpenProjectData& data)
        : m_parent(parent), m_frame(frame), m_data(data)
    {
    }

    MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                         MsgIcon icon) override;
    bool RunNewOpenDialog(NewOpenChoice& choice) override;
    bool RunWizard(WizardRequest& request) override;
    std::optional<std::filesystem::path> ChooseTemplateFile(const std::filesystem::path& startFolder) override;

protected:
    QWidget* m_parent;
    ProjectFrameData& m_frame;
    OpenProjectData& m_data;
};

} // namespace project::ui
