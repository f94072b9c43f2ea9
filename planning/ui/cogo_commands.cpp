/*
 * Ties command ids to modal dialog pages and supplies what those pages need from the main frame.
 * AttachCogoCommands looks up the action for each row of kCommands and connects it to that row's
 * runPage instantiation. When triggered, runPage builds a fresh CogoContext, which holds the
 * library path, two point pickers and a message box, and blocks until the page is closed.
 */
#include "planning/ui/cogo_commands.h"

#include <QAction>
#include <QMessageBox>

#include "coordtools/point_library.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "planning/ui/cogo_pages.h"
#include "platform/c_number.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

namespace planning::ui {

namespace {

template <class Page>
void runPage(const CMainFrame& frame)
{
    // The page takes a non-const parent widget, while the table's function type passes the frame
    // as const; hence the cast.
    Page page(FrameCogoContext(frame), const_cast<CMainFrame*>(&frame));
    page.exec();
}

struct CogoCommand {
    int id;
    void (*run)(const CMainFrame&);
};

using namespace shell::cmd;

constexpr CogoCommand kCommands[] = {
    {ID_COGO_FORWARD, &runPage<CCogoCoordxy>},
    {ID_COGO_INVERSE, &runPage<CCogoAngAndDis>},
    {ID_COGO_ANGLE_OFFSET, &runPage<CCogoSideAngDis>},
    {ID_COGO_OFFSET_POINT, &runPage<CCogoSidePoint>},
    {ID_COGO_INTERSECTION, &runPage<CCogoJiaoHui>},
    {ID_COGO_SIDE_INTERSECTION, &runPage<CCogoEdge>},
    {ID_COGO_SPACE_DISTANCE, &runPage<CCogoSkyDistance>},
};

} // namespace

CogoContext FrameCogoContext(const CMainFrame& frame)
{
    const coordtools::ui::LibraryFolders folders = frame.LibraryFolders();
    CogoContext context;
    // The point goes into the library that the library dialog and the pickers read.
    context.libraryPath = coordtools::LibraryPath(folders.adjustFolder, folders.projectFileName, "lib");
    // The pickers hold their own copy of folders, so they stay usable after this function returns.
    context.pickPlanePoint = [folders](QWidget* parent) -> std::optional<Coordinate> {
        coordtools::ui::CCoordLibDlg dlg(folders, parent);
        dlg.m_bPickMode = 1;
        if (dlg.exec() != QDialog::Accepted || !dlg.m_bPicked || dlg.m_arrPicked.empty())
            return std::nullopt;
        // When several points were picked the last one is used; the emptiness test above must come
        // before back().
        const coordtools::XY& p = dlg.m_arrPicked.back();
        return Coordinate{p.name, p.x, p.y, p.h, {}};
    };
    context.pickGeodeticPoint = [folders](QWidget* parent) -> std::optional<GeodeticPick> {
        coordtools::ui::CBLHCoordLib dlg(folders, parent);
        dlg.m_bPickMode = 1;
        if (dlg.exec() != QDialog::Accepted || !dlg.m_bPicked)
            return std::nullopt;
        return GeodeticPick{dlg.m_strName, platform::parseLeadingDouble(dlg.m_strB),
                            platform::parseLeadingDouble(dlg.m_strL), platform::parseLeadingDouble(dlg.m_strH)};
    };
    context.showMessage = [](QWidget* parent, const QString& text, bool information) {
        QMessageBox box(information ? QMessageBox::Information : QMessageBox::NoIcon, QStringLiteral("提示"), text,
                        QMessageBox::Ok, parent);
        box.exec();
    };
    return context;
}

void AttachCogoCommands(CMainFrame& frame)
{
    for (const CogoCommand& command : kCommands) {
        QAction* action = frame.CommandAction(command.id);
        if (!action)
            continue;
        action->setEnabled(true);
        // With frame as the receiver, the connection ends when it is destroyed, so the captured
        // reference cannot outlive it. A second call would connect again and open each page twice
        // per trigger.
        QObject::connect(action, &QAction::triggered, &frame, [&frame, run = command.run] { run(frame); });
    }
}

} // namespace planning::ui
