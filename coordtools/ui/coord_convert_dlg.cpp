/*
 * Shows one point as four groups of three numbers in the corners of a 3 x 3 layout, with arrow
 * buttons between neighbouring groups. Every number passes through m_values: a click reads all
 * edits into it, m_tool changes it in place, and the result is written back. The two geodetic
 * groups can also switch to cartesian form, which changes their captions as well as their numbers.
 * Parameters are reached through the m_working reference, so each click uses their present state.
 */
#include "coordtools/ui/coord_convert_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "coordtools/ui/param_browse.h"

namespace coordtools::ui {

namespace {

const char* const kGeodeticLabels[3] = {"纬度B:", "经度L:", "高程H:"};
const char* const kGridLabels[3] = {"坐标x:", "坐标y:", "高程h:"};

// row and column name a cell of the outer layout; the two opposite directions between a pair of
// groups share one cell.
struct Arrow {
    ToolDirection direction;
    QStyle::StandardPixmap icon;
    const char* name;
    int row, column;
};

} // namespace

CDialogCoordConvertHelp::CDialogCoordConvertHelp(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("坐标转换帮助"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    layout->addWidget(picture);
    layout->addWidget(new QLabel(QStringLiteral("1.经纬度输入格式:dd.mmssssss\n"
                                                "2.WGS84转换为地方坐标，使用的参数是:七参+投影+四参+高程拟合参数\n"
                                                "3.七参数相互转换的可逆性，在理论上存在一定的误差")));
}

// Fills the caller's edits and labels arrays with the three rows it builds. Object names are the
// prefix plus the row, so "local" gives local0 to local2. The labels are fetched from column 0,
// where addLabelledEdit has to put them.
QGroupBox* CDialogCoordConvert::group(const QString& title, QLineEdit* edits[3], QLabel* labels[3], const char* name,
                                      const char* const texts[3])
{
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 3; ++i) {
        edits[i] = addLabelledEdit(grid, i, texts[i], (std::string(name) + std::to_string(i)).c_str());
        labels[i] = qobject_cast<QLabel*>(grid->itemAtPosition(i, 0)->widget());
    }
    return box;
}

CDialogCoordConvert::CDialogCoordConvert(const ConvertPar& working, QWidget* parent)
    : QDialog(parent), m_working(working)
{
    setWindowTitle(QStringLiteral("坐标转换工具"));
    auto* layout = new QGridLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* help = menu->addMenu(QStringLiteral("帮助"))->addAction(QStringLiteral("帮助"));
    connect(help, &QAction::triggered, this, [this] {
        CDialogCoordConvertHelp dlg(this);
        dlg.exec();
    });
    layout->setMenuBar(menu);

    // The datum name is copied into the captions here, so a later change of name in the working
    // set does not show in an open dialog.
    QGroupBox* local = group(qs(working.szDatumName), m_local, m_localLabels, "local", kGeodeticLabels);
    QGroupBox* plane = group(qs(working.szDatumName + "平面坐标"), m_plane, m_otherLabels, "plane", kGridLabels);
    QGroupBox* wgs = group(QStringLiteral("WGS84"), m_wgs, m_wgsLabels, "wgs", kGeodeticLabels);
    QLabel* gridLabels[3];
    QGroupBox* grid = group(QStringLiteral("地方平面坐标"), m_grid, gridLabels, "grid", kGridLabels);
    for (auto [box, forms, form, wgsGroup] :
         {std::tuple{local, std::pair{"大地坐标", "空间直角坐标"}, &m_values.localForm, false},
          std::tuple{wgs, std::pair{"大地坐标", "空间直角坐标"}, &m_values.wgsForm, true}}) {
        auto* buttons = new QButtonGroup(box);
        auto* geodetic = new QRadioButton(QString::fromUtf8(forms.first));
        auto* cartesian = new QRadioButton(QString::fromUtf8(forms.second));
        geodetic->setObjectName(wgsGroup ? "wgsGeodetic" : "localGeodetic");
        cartesian->setObjectName(wgsGroup ? "wgsCartesian" : "localCartesian");
        geodetic->setChecked(true);
        // The click handler casts these ids straight to GeodeticForm, so they must match the
        // enum's values.
        buttons->addButton(geodetic, 0);
        buttons->addButton(cartesian, 1);
        // The cast is valid because group() gave the box a QGridLayout; its rows 0 to 2 hold the
        // numbers.
        auto* boxGrid = static_cast<QGridLayout*>(box->layout());
        boxGrid->addWidget(geodetic, 3, 0);
        boxGrid->addWidget(cartesian, 3, 1);
        connect(buttons, &QButtonGroup::idClicked, this, [this, wgsGroup](int id) {
            wgsGroup ? SwitchWgsForm(GeodeticForm(id)) : SwitchLocalForm(GeodeticForm(id));
        });
    }
    layout->addWidget(local, 0, 0);
    layout->addWidget(plane, 0, 2);
    layout->addWidget(wgs, 2, 0);
    layout->addWidget(grid, 2, 2);

    const Arrow arrows[] = {
        {ToolDirection::LocalToPlane, QStyle::SP_ArrowRight, "localToPlane", 0, 1},
        {ToolDirection::PlaneToLocal, QStyle::SP_ArrowLeft, "planeToLocal", 0, 1},
        {ToolDirection::LocalToWgs, QStyle::SP_ArrowDown, "localToWgs", 1, 0},
        {ToolDirection::WgsToLocal, QStyle::SP_ArrowUp, "wgsToLocal", 1, 0},
        {ToolDirection::PlaneToGrid, QStyle::SP_ArrowDown, "planeToGrid", 1, 2},
        {ToolDirection::GridToPlane, QStyle::SP_ArrowUp, "gridToPlane", 1, 2},
        {ToolDirection::WgsToGrid, QStyle::SP_ArrowRight, "wgsToGrid", 2, 1},
        {ToolDirection::GridToWgs, QStyle::SP_ArrowLeft, "gridToWgs", 2, 1},
    };
    QBoxLayout* cell[3][3] = {};
    // The first arrow of a cell creates its box and the second finds it there. Row 1 lies between
    // the upper and lower groups, so its vertical arrows sit side by side; those of rows 0 and 2
    // are stacked.
    for (const Arrow& a : arrows) {
        QBoxLayout*& box = cell[a.row][a.column];
        if (!box) {
            box = a.row == 1 ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
            layout->addLayout(box, a.row, a.column, Qt::AlignCenter);
        }
        auto* b = new QPushButton(style()->standardIcon(a.icon), QString());
        b->setObjectName(a.name);
        box->addWidget(b);
        // The direction is captured by value because the arrows table is gone once the constructor
        // returns.
        connect(b, &QPushButton::clicked, this, [this, d = a.direction] { Convert(d); });
    }
    auto* browse = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    browse->setObjectName("browse");
    browse->setToolTip(QStringLiteral("转换参数浏览"));
    layout->addWidget(browse, 1, 1, Qt::AlignCenter);
    connect(browse, &QPushButton::clicked, this, [this] { BrowseConversionParameters(m_working, this); });

    // Index g pairs the two tables, so both must keep the same order: g = 1, i = 2 ties the third
    // WGS84 edit to m_values.wgs[2].
    QLineEdit** groups[] = {m_local, m_wgs, m_plane, m_grid};
    double* values[] = {m_values.local, m_values.wgs, m_values.plane, m_values.grid};
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 3; ++i)
            m_fields.bind(groups[g][i], &values[g][i], kCoordinateRange);
    m_fields.write();
}

// Reads all twelve fields, not just the source group, so a bad text in any group stops the
// conversion.
bool CDialogCoordConvert::Convert(ToolDirection direction)
{
    if (!m_fields.read(this))
        return false;
    const bool done = m_tool.Convert(direction, m_working, m_values);
    // Runs after a refused conversion too, so the edits show whatever m_values then holds.
    m_fields.write();
    return done;
}

void CDialogCoordConvert::relabel(QLabel* labels[3], GeodeticForm form)
{
    const char* const cartesian[3] = {"坐标x", "坐标y", "高程h"};
    const char* const geodetic[3] = {"纬度B:", "经度L:", "高程h:"};
    for (int i = 0; i < 3; ++i)
        labels[i]->setText(QString::fromUtf8(form == GeodeticForm::Cartesian ? cartesian[i] : geodetic[i]));
}

// Does nothing for the form already in force. The read comes first because the typed numbers are
// still in the old form and must be in m_values before m_tool converts them.
void CDialogCoordConvert::SwitchLocalForm(GeodeticForm form)
{
    if (form == m_values.localForm || !m_fields.read(this))
        return;
    relabel(m_localLabels, form);
    m_tool.SwitchLocalForm(form, m_working, m_values);
    m_fields.write();
}

// Follows the same order as the local switch but needs no parameters from the working set.
void CDialogCoordConvert::SwitchWgsForm(GeodeticForm form)
{
    if (form == m_values.wgsForm || !m_fields.read(this))
        return;
    relabel(m_wgsLabels, form);
    m_tool.SwitchWgsForm(form, m_values);
    m_fields.write();
}

} // namespace coordtools::ui
