/*
 * Edits a set of coordinate system parameters: the ellipsoid, the projection, and four optional
 * sets that open in dialogs of their own. The settings dialog works on its own copy, m_values, and
 * moves data between it and the controls with readControls and writeControls. A handler reads the
 * controls first, then changes the copy, then writes it back, so that typed numbers are kept.
 * LoadParameters fills the dialog and places the projection rows, so it has to run before the
 * dialog is shown. After acceptance the caller finds the results in m_values and m_strDatumName.
 */
#include "coordtools/ui/coord_par_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "coordtools/coord_setup.h"
#include "platform/ui/dialog_buttons.h"
#include "project/wizard_values.h"

namespace coordtools::ui {

namespace {

// Projection edits by their control numbers.
enum : int {
    // The numbers run without a gap from kCenter to kLon1, because the constructor loops over them
    // and uses id - kCenter as the index of the object name: kScale gives 1020 - 1016 = 4, which
    // is "scale".
    kCenter = 1016, kX = 1017, kHeight = 1018, kY = 1019, kScale = 1020, kBaseLat = 1021,
    kAzimuth = 1022, kLat2 = 1023, kLon2 = 1024, kLat1 = 1025, kLon1 = 1026
};

struct ProjectionRow {
    int id;
    const char* label;
};

// The rows of a type from top to bottom; the projection height stays last.
std::vector<ProjectionRow> rowsFor(int type)
{
    // Types up to 1 give five rows, 2 to 5 add the base latitude, 6 adds the azimuth too, and
    // higher types give eight rows with two points instead of a meridian. m_rowLabels is indexed
    // by row, so it needs at least eight labels.
    const ProjectionRow center{kCenter, "中央子午线"}, base{kBaseLat, "基准纬度"}, azimuth{kAzimuth, "方位角"};
    const ProjectionRow x{kX, "X常数(米)"}, y{kY, "Y常数(米)"}, scale{kScale, "尺度比"}, height{kHeight, "投影高(米)"};
    if (type <= 1)
        return {center, x, y, scale, height};
    if (type <= 5)
        return {center, base, x, y, scale, height};
    if (type == 6)
        return {center, base, azimuth, x, y, scale, height};
    return {{kLat2, "第二点纬度"}, {kLon2, "第二点经度"}, {kLat1, "第一点纬度"}, {kLon1, "第一点经度"},
            x, y, scale, height};
}


} // namespace

// ---- the four set dialogs

CParameterSetDialog::CParameterSetDialog(QWidget* parent, const char* caption, std::vector<Row> rows, const char* note)
    : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QLineEdit* edit = addLabelledEdit(grid, static_cast<int>(i), rows[i].label, rows[i].name);
        m_edits.emplace_back(edit, rows[i].value);
    }
    layout->addLayout(grid);
    if (note)
        layout->addWidget(new QLabel(QString::fromUtf8(note)));
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

int CParameterSetDialog::exec()
{
    // Starting from an empty set keeps a second exec from binding the same edits twice. The caller
    // must fill m_par beforehand, since write shows its present values, and every member listed in
    // the rows needs an entry that FindConvertParNumber can find.
    m_fields = {};
    for (const auto& [edit, member] : m_edits)
        m_fields.bind(edit, &(m_par.*member), FindConvertParNumber(member)->range);
    m_fields.write();
    return QDialog::exec();
}

void CParameterSetDialog::accept()
{
    if (m_fields.read(this))
        QDialog::accept();
}

// The angle is typed with minutes and seconds in the decimals: 1.3045 means 1 degree 30 minutes 45
// seconds.
CSysFourSetup::CSysFourSetup(QWidget* parent)
    : CParameterSetDialog(parent, "四参数设置",
                          {{"X平移:", "fourX", &ConvertPar::dFourX},
                           {"Y平移:", "fourY", &ConvertPar::dFourY},
                           {"旋转角:", "fourA", &ConvertPar::dFourA},
                           {"尺度比:", "fourK", &ConvertPar::dFourK}},
                          "旋转角输入格式为dd.mmssssss")
{
}

// The rotations are in seconds of arc and the scale is in parts per million, where 1 changes a
// length of 1 km by 1 mm.
CSysSevenSetup::CSysSevenSetup(QWidget* parent)
    : CParameterSetDialog(parent, "七参数设置",
                          {{"X平移(米):", "sevenX", &ConvertPar::dSevenX},
                           {"Y平移(米):", "sevenY", &ConvertPar::dSevenY},
                           {"Z平移(米):", "sevenZ", &ConvertPar::dSevenZ},
                           {"X旋转(秒):", "sevenRx", &ConvertPar::dSevenRx},
                           {"Y旋转(秒):", "sevenRy", &ConvertPar::dSevenRy},
                           {"Z旋转(秒):", "sevenRz", &ConvertPar::dSevenRz},
                           {"尺度比(ppm):", "sevenK", &ConvertPar::dSevenK}})
{
}

CSysNiheSetup::CSysNiheSetup(QWidget* parent)
    : CParameterSetDialog(parent, "高程拟合参数设置",
                          {{"A0:", "a0", &ConvertPar::dNiheA0},
                           {"A1:", "a1", &ConvertPar::dNiheA1},
                           {"A2:", "a2", &ConvertPar::dNiheA2},
                           {"A3:", "a3", &ConvertPar::dNiheA3},
                           {"A4:", "a4", &ConvertPar::dNiheA4},
                           {"A5:", "a5", &ConvertPar::dNiheA5},
                           {"X0:", "x0", &ConvertPar::dNiheX0},
                           {"Y0:", "y0", &ConvertPar::dNiheY0}})
{
}

CSysAdjustParSetup::CSysAdjustParSetup(QWidget* parent)
    : CParameterSetDialog(parent, "校正参数设置",
                          {{"x坐标校正(米):", "correctionX", &ConvertPar::dCorrectionX},
                           {"y坐标校正(米):", "correctionY", &ConvertPar::dCorrectionY},
                           {"高程校正(米):", "correctionH", &ConvertPar::dCorrectionH}})
{
}

// ---- the settings dialog

CCoordParSetup::CCoordParSetup(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("坐标系统设置"));
    auto* layout = new QVBoxLayout(this);

    auto* ellipsoid = new QGroupBox(QStringLiteral("椭球"), this);
    auto* eGrid = new QGridLayout(ellipsoid);
    m_comboEllipsoid = new QComboBox;
    m_comboEllipsoid->setObjectName("ellipsoid");
    eGrid->addWidget(new QLabel(QStringLiteral("椭 球 名")), 0, 0);
    eGrid->addWidget(m_comboEllipsoid, 0, 1);
    m_editA = addLabelledEdit(eGrid, 1, "长 半 轴", "semiMajorAxis");
    m_editF = addLabelledEdit(eGrid, 2, "扁率倒数", "inverseFlattening");
    layout->addWidget(ellipsoid);

    auto* projection = new QGroupBox(QStringLiteral("投影"), this);
    auto* pLayout = new QVBoxLayout(projection);
    auto* typeRow = new QHBoxLayout;
    m_comboProjection = new QComboBox;
    m_comboProjection->setObjectName("projection");
    // The item index doubles as the type number nTMode, so the order of these names matters.
    for (const std::string& name : project::ProjectionTypeNames())
        m_comboProjection->addItem(qs(name));
    typeRow->addWidget(new QLabel(QStringLiteral("投影方式")));
    typeRow->addWidget(m_comboProjection, 1);
    pLayout->addLayout(typeRow);
    m_projectionGrid = new QGridLayout;
    pLayout->addLayout(m_projectionGrid);
    const char* names[] = {"centralMeridian", "xConstant", "projectionHeight", "yConstant", "scale",
                           "baseLatitude", "azimuth", "lat2", "lon2", "lat1", "lon1"};
    // All eleven edits are made once and owned by the projection box; LayoutProjectionRows places
    // and shows those that a type needs.
    for (int id = kCenter; id <= kLon1; ++id) {
        auto* edit = new QLineEdit(projection);
        edit->setObjectName(names[id - kCenter]);
        m_projectionEdits.emplace_back(id, edit);
    }
    for (QLabel*& label : m_rowLabels)
        label = new QLabel(projection);
    layout->addWidget(projection);

    auto* sets = new QGroupBox(QStringLiteral("转换参数"), this);
    auto* sGrid = new QGridLayout(sets);
    const char* checks[] = {"四参数", "七参数", "高程拟合参数", "校正参数"};
    for (int i = 0; i < 4; ++i) {
        m_useChecks[i] = new QCheckBox(QString::fromUtf8(checks[i]));
        auto* more = new QPushButton(QStringLiteral(">>"));
        more->setObjectName(QStringLiteral("more%1").arg(i));
        sGrid->addWidget(m_useChecks[i], i / 2, (i % 2) * 2);
        sGrid->addWidget(more, i / 2, (i % 2) * 2 + 1);
        // The branches follow the order of the checks array, and readControls and writeControls
        // use the same indexes for the use flags.
        connect(more, &QPushButton::clicked, this, [this, i] {
            if (i == 0) {
                CSysFourSetup d(this);
                runSetDialog(d);
            } else if (i == 1) {
                CSysSevenSetup d(this);
                runSetDialog(d);
            } else if (i == 2) {
                CSysNiheSetup d(this);
                runSetDialog(d);
            } else {
                CSysAdjustParSetup d(this);
                runSetDialog(d);
            }
        });
    }
    layout->addWidget(sets);
    layout->addWidget(new QLabel(QStringLiteral("中央子午线和基准纬度输入格式为:dd.mmssssss")));
    layout->addWidget(platform::ui::OkCancelButtons(this));

    m_fields.bind(m_editA, &m_values.dDa, FindConvertParNumber(&ConvertPar::dDa)->range);
    m_fields.bind(m_editF, &m_values.dDf, FindConvertParNumber(&ConvertPar::dDf)->range);
    const std::pair<int, double ConvertPar::*> bindings[] = {
        {kCenter, &ConvertPar::dTCenter}, {kX, &ConvertPar::dTx},          {kY, &ConvertPar::dTy},
        {kScale, &ConvertPar::dTK},       {kHeight, &ConvertPar::dTHeight}, {kBaseLat, &ConvertPar::dTLat},
        {kAzimuth, &ConvertPar::dTAzimuth}, {kLat2, &ConvertPar::dTLon1},   {kLon2, &ConvertPar::dTLon2},
        {kLat1, &ConvertPar::dTLat1},     {kLon1, &ConvertPar::dTLat2}};
    // Each edit is bound whether its row is shown or not, so the numbers of hidden rows also
    // travel between m_values and their edits. The bindings point into m_values, so assigning a
    // whole new set to it needs no new binding.
    for (const auto& [id, member] : bindings)
        m_fields.bind(projectionEdit(id), &(m_values.*member), FindConvertParNumber(member)->range);

    InitEllipsoidTable();
    // activated reports a choice by the user only, so setCurrentIndex in writeControls does not
    // start these handlers.
    connect(m_comboEllipsoid, &QComboBox::activated, this, &CCoordParSetup::OnSelchangeEllipsoid);
    connect(m_comboProjection, &QComboBox::activated, this, &CCoordParSetup::OnSelchangeProjection);
}

QLineEdit* CCoordParSetup::projectionEdit(int id) const
{
    for (const auto& [editId, edit] : m_projectionEdits)
        if (editId == id)
            return edit;
    return nullptr;
}

void CCoordParSetup::InitEllipsoidTable()
{
    m_arrEllipse = EllipsoidTable();
    m_comboEllipsoid->clear();
    // Items are added in table order, so the combo box index is also the row in m_arrEllipse.
    for (const EllipseData& row : m_arrEllipse)
        m_comboEllipsoid->addItem(qs(row.szName));
}

void CCoordParSetup::LoadParameters(const CoordPar& par)
{
    m_values = par.convertPar;
    // The row is looked up by datum name, not by the stored axis and flattening. It must be known
    // before writeControls and UpdateEnableStates, which both use it.
    m_nEllipse = FindDatumRow(m_arrEllipse, m_values.szDatumName);
    writeControls();
    // False keeps the stored scale; the default is applied only when the user picks a type.
    LayoutProjectionRows(m_values.nTMode, false);
    UpdateEnableStates();
}

void CCoordParSetup::LayoutProjectionRows(int type, bool applyDefaultScale)
{
    if (applyDefaultScale)
        m_values.dTK = project::DefaultProjectionScale(type, m_values.dTK);
    // Deleting the item from takeAt removes only the layout's entry; the widget lives on under the
    // projection box and can be placed again.
    while (m_projectionGrid->count() > 0)
        delete m_projectionGrid->takeAt(0);
    // Hiding everything first covers a change to fewer rows, such as type 6 with seven rows to
    // type 0 with five.
    for (const auto& entry : m_projectionEdits)
        entry.second->hide();
    for (QLabel* label : m_rowLabels)
        label->hide();
    const std::vector<ProjectionRow> rows = rowsFor(type);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QLineEdit* edit = projectionEdit(rows[i].id);
        m_rowLabels[i]->setText(QString::fromUtf8(rows[i].label));
        m_rowLabels[i]->setBuddy(edit);
        m_projectionGrid->addWidget(m_rowLabels[i], static_cast<int>(i), 0);
        m_projectionGrid->addWidget(edit, static_cast<int>(i), 1);
        m_rowLabels[i]->show();
        edit->show();
    }
    writeControls();
}

void CCoordParSetup::UpdateEnableStates()
{
    // An index outside the table counts as no user ellipsoid, which locks the axis and the
    // flattening.
    const bool user = m_nEllipse >= 0 && m_nEllipse < static_cast<int>(m_arrEllipse.size()) &&
                      IsUserEllipsoid(m_arrEllipse[m_nEllipse]);
    m_editA->setEnabled(user);
    m_editF->setEnabled(user);
    projectionEdit(kScale)->setEnabled(project::ScaleIsEditable(m_values.nTMode));
    projectionEdit(kBaseLat)->setEnabled(project::UsesBaseLatitude(m_values.nTMode));
}

bool CCoordParSetup::readControls()
{
    // An empty ellipsoid selection (-1) becomes row 0, while an empty projection selection leaves
    // nTMode as it was.
    m_nEllipse = std::max(0, m_comboEllipsoid->currentIndex());
    if (m_comboProjection->currentIndex() >= 0)
        m_values.nTMode = m_comboProjection->currentIndex();
    // Flags come back as 0 or 1 only: a stored nUseFour of 2 shows as checked and becomes 1, but a
    // stored nUseCorrection of 2 shows as unchecked and becomes 0.
    m_values.nUseFour = m_useChecks[0]->isChecked() ? 1 : 0;
    m_values.nUseSeven = m_useChecks[1]->isChecked() ? 1 : 0;
    m_values.nUseNihe = m_useChecks[2]->isChecked() ? 1 : 0;
    m_values.nUseCorrection = m_useChecks[3]->isChecked() ? 1 : 0;
    return m_fields.read(this);
}

void CCoordParSetup::writeControls()
{
    m_comboEllipsoid->setCurrentIndex(m_nEllipse);
    // A stored type 6 or 7 has no item in the list: none is shown and the type is kept.
    m_comboProjection->setCurrentIndex(m_values.nTMode < m_comboProjection->count() ? m_values.nTMode : -1);
    m_useChecks[0]->setChecked(m_values.nUseFour != 0);
    m_useChecks[1]->setChecked(m_values.nUseSeven != 0);
    m_useChecks[2]->setChecked(m_values.nUseNihe != 0);
    // Any other value than 1 leaves the offsets unapplied; the box shows what the chains do.
    m_useChecks[3]->setChecked(m_values.nUseCorrection == 1);
    m_fields.write();
}

void CCoordParSetup::OnSelchangeEllipsoid()
{
    const int row = m_comboEllipsoid->currentIndex();
    // Takes in what was typed elsewhere before writeControls rewrites every field. The new axis
    // and flattening must be assigned after this, or the old texts would overwrite them.
    readControls();
    m_nEllipse = row;
    m_values.dDa = m_arrEllipse[row].dA;
    m_values.dDf = m_arrEllipse[row].dInvF;
    UpdateEnableStates();
    writeControls();
}

void CCoordParSetup::OnSelchangeProjection()
{
    const int type = m_comboProjection->currentIndex();
    readControls();
    m_values.nTMode = type;
    // True brings in the default scale of the new type, and the writeControls at the end of the
    // call shows it.
    LayoutProjectionRows(type, true);
    UpdateEnableStates();
}

void CCoordParSetup::runSetDialog(CParameterSetDialog& dialog)
{
    // Lets the set dialog start from the unsaved edits, so the copy that comes back does not undo
    // them. They stay in m_values even when that dialog is cancelled.
    readControls();
    dialog.m_par = m_values;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the set's own values come back; the use flags stay as the check boxes say.
    const ConvertPar flags = m_values;
    m_values = dialog.m_par;
    m_values.nUseFour = flags.nUseFour;
    m_values.nUseSeven = flags.nUseSeven;
    m_values.nUseNihe = flags.nUseNihe;
    m_values.nUseCorrection = flags.nUseCorrection;
    writeControls();
}

// The chosen ellipsoid's name goes to m_strDatumName, while m_values.szDatumName stays as loaded.
// The row is never negative here because readControls has raised an empty selection to 0.
void CCoordParSetup::accept()
{
    if (!readControls())
        return;
    m_strDatumName = m_arrEllipse[m_nEllipse].szName;
    QDialog::accept();
}

} // namespace coordtools::ui
