/*
 * Connects the main frame's post-processing commands to their dialogs. AttachPostprocessCommands()
 * makes one module, gives it to the frame and links the actions it finds to handlers that build a
 * modal dialog from the frame's folders and settings. OnUpdateCommand() allows four of the
 * commands only in an idle frame with an open project and no chart loading. The section design is
 * not one of them; its current file is kept in the module, so it lasts from one opening to the
 * next.
 */
#include "postprocess/ui/postprocess_commands.h"

#include <QAction>
#include <QMenu>

#include "coordtools/ui/point_lib_dlg.h"
#include "postprocess/ui/deal_deep_dlg.h"
#include "postprocess/ui/deal_result_output.h"
#include "postprocess/ui/deal_tide_input.h"
#include "postprocess/ui/deal_wizard.h"
#include "postprocess/ui/dredge_crosssection_dlg.h"
#include "postprocess/deal_format.h"
#include "shell/command_ids.h"
#include "shell/command_rules.h"
#include "shell/ui/main_frame.h"

namespace postprocess::ui {

namespace {

using namespace shell::cmd;

// CEditAreaGraph appends the same folder name to the project path itself, so the two must stay
// equal.
constexpr const char* kAdjustFolder = "Adjust";
const char* const kDredgeSectionText = "断面设计";
const char* const kCommandIdProperty = "commandId";

class CPostprocessModule : public CFrameModule {
public:
    explicit CPostprocessModule(CMainFrame& frame) : m_frame(frame) {}

    void OnDealDeep()
    {
        // Each handler builds its dialog anew from the frame's present values, so a change of
        // project is picked up at the next opening.
        CDealDeep dialog({m_frame.m_szDataFolder, m_frame.m_ConvertPar});
        dialog.exec();
    }

    void OnTideInput()
    {
        CDealTideInput dialog(m_frame.m_szProjectFolder / kAdjustFolder, &m_frame);
        dialog.exec();
    }

    void OnResultOutput()
    {
        CDealResultOutput dialog({m_frame.m_szProjectFolder / kAdjustFolder, m_frame.m_szDataFolder,
                                  m_frame.m_szProgramFolder / postprocess::text::kFormatFileName});
        dialog.exec();
    }

    void OnDealWizard()
    {
        CDealWizardSheet wizard({m_frame.m_szDataFolder, m_frame.m_szProjectFolder / kAdjustFolder,
                                 m_frame.m_szProgramFolder / postprocess::text::kFormatFileName, m_frame.m_ConvertPar,
                                 m_frame.m_ProjectSettings.nPlaneNihe, m_frame.m_ProjectSettings.nCurveNihe},
                                &m_frame);
        wizard.exec();
    }

    // The sampling editor and the corrections work in the open project's folders, with its
    // coordinate system, and must not meet a chart still loading them or a survey writing them.
    bool OnUpdateCommand(int id, shell::CommandState& state) override
    {
        // The section design's id also gets false here, so this method leaves the state set in
        // AttachPostprocessCommands() alone.
        if (id != ID_DEAL_DEEP && id != ID_RESULT_OUTPUT && id != ID_TIDE_INPUT && id != ID_DEAL_WIZARD)
            return false;
        const shell::FrameCommandState now = m_frame.CommandStateNow();
        state = {now.idle() && now.projectOpen && now.noChartLoadAtAll(), false, false};
        return true;
    }

    void OnDredgeSection()
    {
        // The section file goes in by reference: "设定" changes this member, and the next dialog
        // reads that file when it opens.
        CDredgeCrosssection dialog(&m_frame, m_frame.m_szProjectFolder, m_strDredgeSectionFile);
        // "选取" picks from the project's plane-coordinate library.
        dialog.PickLibraryPoints = [this, &dialog] {
            coordtools::ui::CCoordLibDlg library(m_frame.LibraryFolders(), &dialog);
            library.m_bPickMode = 1;
            std::vector<std::pair<double, double>> points;
            if (library.exec() == QDialog::Accepted && library.m_bPicked)
                for (const auto& p : library.m_arrPicked)
                    points.emplace_back(p.x, p.y);
            // Empty unless the library was accepted with a choice made; the section dialog then
            // keeps its coordinates.
            return points;
        };
        dialog.exec();
    }

private:
    CMainFrame& m_frame;
    std::filesystem::path m_strDredgeSectionFile; // the current design, for the program's run
};

} // namespace

// Call once per frame: a second call would add another module and a second set of connections, and
// each command would open its dialog twice.
void AttachPostprocessCommands(CMainFrame& frame)
{
    auto module = std::make_unique<CPostprocessModule>(frame);
    // Taken before the move, which leaves module empty. The frame holds the object from then on,
    // and the handlers below need it for as long as they are connected.
    CPostprocessModule* self = module.get();
    frame.AttachModule(std::move(module));
    if (QAction* action = frame.CommandAction(ID_RESULT_OUTPUT))
        QObject::connect(action, &QAction::triggered, &frame, [self] { self->OnResultOutput(); });
    if (QAction* action = frame.CommandAction(ID_DEAL_WIZARD))
        QObject::connect(action, &QAction::triggered, &frame, [self] { self->OnDealWizard(); });
    if (QAction* action = frame.CommandAction(ID_TIDE_INPUT))
        QObject::connect(action, &QAction::triggered, &frame, [self] { self->OnTideInput(); });
    if (QAction* action = frame.CommandAction(ID_DEAL_DEEP)) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, &frame, [self] { self->OnDealDeep(); });
        // The design sits beside the sampling editor in the post-processing menu.
        QAction* design = frame.CommandAction(ID_DREDGE_SECTION);
        // An action the frame already has is used as it is. Otherwise a new one, owned by the
        // frame, is added at the end of each menu that holds the sampling action.
        if (!design) {
            design = new QAction(QString::fromUtf8(kDredgeSectionText), &frame);
            design->setProperty(kCommandIdProperty, ID_DREDGE_SECTION);
            for (QObject* owner : action->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(owner))
                    menu->addAction(design);
        }
        design->setEnabled(true);
        QObject::connect(design, &QAction::triggered, &frame, [self] { self->OnDredgeSection(); });
    }
}

} // namespace postprocess::ui
