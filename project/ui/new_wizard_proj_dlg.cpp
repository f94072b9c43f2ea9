/*
 * Lets the user pick an ellipsoid and a map projection with its constants, and checks the numbers
 * entered. SetCoordPar stores the parameters, OnInitDialog copies them into the page's members,
 * and from then on readControls and writeControls move values between members and widgets through
 * one table of bindings. A new ellipsoid or projection type is handled in three steps: read the
 * widgets, adjust the members and the visible fields, write the members back.
 */
#include "project/ui/new_wizard_proj_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "geodesy/string_table.h"
#include "project/wizard_values.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

// Field ids: central meridian, X constant, projection height, Y constant, scale, base latitude,
// azimuth, the two defining points' latitudes and longitudes.
enum : int {
    // The ids run without gaps from kCenter to kLon2, since the constructor loops over them and
    // uses id - kCenter as an index: 1020 (kScale) picks names[4], "scale".
    kCenter = 1016, kX = 1017, kHeight = 1018, kY = 1019, kScale = 1020, kBaseLat = 1021,
    kAzimuth = 1022, kLat1 = 1023, kLat2 = 1024, kLon1 = 1025, kLon2 = 1026
};

struct TypeLayout {
    std::vector<int> fields;          // in the order they stack, projection height last
    std::vector<const char*> labels;  // empty: the labels stay as they were
};

// Each test catches only what the earlier ones left: types up to 1 get five fields, 2 to 5 add the
// base latitude, 6 adds the azimuth as well, and higher types get the eight fields with the two
// defining points. No layout may exceed the eight entries of m_labels, which
// UpdateProjectionFields indexes by field position.
TypeLayout layoutFor(int t)
{
    if (t <= 1)
        return {{kCenter, kX, kY, kScale, kHeight}, {"中央子午线", "X常数(米)", "Y常数(米)", "尺度比", "投影高(米)"}};
    if (t <= 5)
        return {{kCenter, kBaseLat, kX, kY, kScale, kHeight},
                {"中央子午线", "基准纬度", "X常数(米)", "Y常数(米)", "尺度比", "投影高(米)"}};
    if (t == 6)
        return {{kCenter, kBaseLat, kAzimuth, kX, kY, kScale, kHeight},
                {"中央子午线", "基准纬度", "方位角", "X常数(米)", "Y常数(米)", "尺度比", "投影高(米)"}};
    return {{kLat1, kLat2, kLon1, kLon2, kX, kY, kScale, kHeight}, {}};
}

} // namespace

CNewWizardProjDlg::CNewWizardProjDlg(QWidget* parent) : CWizardPage(parent)
{
    m_listEllipse = new QListWidget(this);
    m_listEllipse->setObjectName("ellipsoidList");
    m_editA = lineEdit("semiMajorAxis");
    m_editF = lineEdit("inverseFlattening");
    m_comboProjType = new QComboBox(this);
    m_comboProjType->setObjectName("projectionType");
    for (const std::string& name : ProjectionTypeNames())
        m_comboProjType->addItem(qs(name));
    const char* names[] = {"centralMeridian", "xConstant", "projectionHeight", "yConstant", "scale",
                           "baseLatitude", "azimuth", "lat1", "lat2", "lon1", "lon2"};
    for (int id = kCenter; id <= kLon2; ++id)
        m_fields.emplace_back(id, lineEdit(names[id - kCenter]));
    for (QLabel*& label : m_labels)
        label = new QLabel(this);
    // The labels' texts before any projection type has placed them.
    for (std::size_t i = 0; i < layoutFor(0).labels.size(); ++i)
        m_labels[i]->setText(QString::fromUtf8(layoutFor(0).labels[i]));

    auto* layout = new QHBoxLayout(this);
    auto* datum = new QGroupBox(QStringLiteral("椭球参数"), this);
    auto* datumLayout = new QGridLayout(datum);
    datumLayout->addWidget(new QLabel(QStringLiteral("选择椭球")), 0, 0, 1, 2);
    datumLayout->addWidget(m_listEllipse, 1, 0, 1, 2);
    auto labelled = [&](const char* text, QLineEdit* field, int row) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setBuddy(field);
        datumLayout->addWidget(label, row, 0);
        datumLayout->addWidget(field, row, 1);
    };
    labelled("长半轴", m_editA, 2);
    labelled("扁率倒数", m_editF, 3);
    layout->addWidget(datum, 1);

    auto* projection = new QGroupBox(QStringLiteral("投影参数"), this);
    auto* projLayout = new QVBoxLayout(projection);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("投影方式")));
    typeRow->addWidget(m_comboProjType, 1);
    projLayout->addLayout(typeRow);
    m_fieldGrid = new QGridLayout;
    projLayout->addLayout(m_fieldGrid);
    projLayout->addStretch();
    auto* note = new QLabel(QStringLiteral("注: 中央子午线和基准纬度输入格式为:dd.mmssssss"), this);
    note->setWordWrap(true);
    projLayout->addWidget(note);
    layout->addWidget(projection, 1);

    // currentRowChanged also fires when code changes the row, which is why BuildEllipsoidTable and
    // writeControls block the list's signals. activated fires only on a user's choice, so
    // writeControls can set the type without a block.
    connect(m_listEllipse, &QListWidget::currentRowChanged, this, &CNewWizardProjDlg::OnSelchangeEllipsoid);
    connect(m_comboProjType, &QComboBox::activated, this, &CNewWizardProjDlg::OnSelchangeProjType);
}

QLineEdit* CNewWizardProjDlg::field(int id) const
{
    for (const auto& [fieldId, edit] : m_fields)
        if (fieldId == id)
            return edit;
    return nullptr;
}

// Built anew on each call from pointers to this page's widgets and members. The third entry serves
// only to look up the range of the matching parameter.
std::vector<CNewWizardProjDlg::NumberBinding> CNewWizardProjDlg::numberBindings()
{
    return {{m_editA, &m_dDa, &ConvertPar::dDa},
            {m_editF, &m_dDf, &ConvertPar::dDf},
            {field(kCenter), &m_dTCenter, &ConvertPar::dTCenter},
            {field(kX), &m_dTx, &ConvertPar::dTx},
            {field(kHeight), &m_dTHeight, &ConvertPar::dTHeight},
            {field(kY), &m_dTy, &ConvertPar::dTy},
            {field(kScale), &m_dTK, &ConvertPar::dTK},
            {field(kBaseLat), &m_dTLat, &ConvertPar::dTLat},
            {field(kAzimuth), &m_dTAzimuth, &ConvertPar::dTAzimuth},
            {field(kLat1), &m_dTLat1, &ConvertPar::dTLat1},
            {field(kLat2), &m_dTLat2, &ConvertPar::dTLat2},
            {field(kLon1), &m_dTLon1, &ConvertPar::dTLon1},
            {field(kLon2), &m_dTLon2, &ConvertPar::dTLon2}};
}

void CNewWizardProjDlg::SetCoordPar(CoordPar par)
{
    m_bLoaded = 1;
    m_CoordPar = std::move(par);
}

void CNewWizardProjDlg::BuildEllipsoidTable()
{
    // A list row and its m_arrEllipse index are the same number, which SelectEllipsoid relies on,
    // so both must keep one order.
    m_arrEllipse = EllipsoidTable();
    const QSignalBlocker block(m_listEllipse);
    m_listEllipse->clear();
    for (const EllipseData& row : m_arrEllipse)
        m_listEllipse->addItem(qs(row.szName));
}

void CNewWizardProjDlg::OnInitDialog()
{
    BuildEllipsoidTable();
    if (m_bLoaded) {
        std::vector<std::string> names;
        for (const EllipseData& row : m_arrEllipse)
            names.push_back(row.szName);
        const ConvertPar& p = m_CoordPar.convertPar;
        // The parameters name the ellipsoid by text, so its row is looked up by name. Axis and
        // flattening are not copied here because SelectEllipsoid sets them.
        m_nEllipse = FindEllipsoidItem(names, p.szDatumName);
        m_nTMode = p.nTMode;
        m_dTCenter = p.dTCenter;
        m_dTx = p.dTx;
        m_dTy = p.dTy;
        m_dTK = p.dTK;
        m_dTLat = p.dTLat;
        m_dTHeight = p.dTHeight;
        m_dTAzimuth = p.dTAzimuth;
        m_dTLat1 = p.dTLat1;
        m_dTLat2 = p.dTLat2;
        m_dTLon1 = p.dTLon1;
        m_dTLon2 = p.dTLon2;
    }
    // Both calls can change members, such as m_dDa and m_dTK, so writeControls must come last or
    // the widgets would show the earlier values.
    SelectEllipsoid(m_nEllipse);
    UpdateProjectionFields(m_nTMode);
    writeControls();
}

void CNewWizardProjDlg::SelectEllipsoid(int i)
{
    if (i < 0 || i >= static_cast<int>(m_arrEllipse.size()))
        return;
    const EllipseData& row = m_arrEllipse[m_nEllipse];
    // Only the row with this name has editable numbers, taken from m_CoordPar; the other rows show
    // the table's values in disabled fields.
    const bool user = row.szName == kestrova::strings::k61499;
    m_dDa = user ? m_CoordPar.convertPar.dDa : row.dA;
    m_dDf = user ? m_CoordPar.convertPar.dDf : row.dInvF;
    m_editA->setEnabled(user);
    m_editF->setEnabled(user);
}

void CNewWizardProjDlg::UpdateProjectionFields(int t)
{
    field(kBaseLat)->setEnabled(UsesBaseLatitude(t));
    m_dTK = DefaultProjectionScale(t, m_dTK);
    field(kScale)->setEnabled(ScaleIsEditable(t));

    // Stack the fields of this type below the type list, each with its label.
    while (m_fieldGrid->count() > 0)
        delete m_fieldGrid->takeAt(0);
    // Deleting a layout item does not delete its widget, so fields and labels are hidden and used
    // again. For type 6, rows 0 to 6 are then filled and the eighth label stays hidden.
    for (const auto& entry : m_fields)
        entry.second->hide();
    for (QLabel* label : m_labels) {
        label->hide();
        label->setBuddy(nullptr);
    }
    const TypeLayout layout = layoutFor(t);
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        if (i < layout.labels.size())
            m_labels[i]->setText(QString::fromUtf8(layout.labels[i]));
        m_labels[i]->setBuddy(field(layout.fields[i]));
        m_fieldGrid->addWidget(m_labels[i], static_cast<int>(i), 0);
        m_fieldGrid->addWidget(field(layout.fields[i]), static_cast<int>(i), 1);
        m_labels[i]->show();
        field(layout.fields[i])->show();
    }
    update();
}

bool CNewWizardProjDlg::readControls()
{
    m_nEllipse = std::max(0, m_listEllipse->currentRow());
    // An index of -1 means no list item is selected, so m_nTMode is kept; otherwise reading the
    // page would lose types 6 and 7.
    m_nTMode = m_comboProjType->currentIndex() >= 0 ? m_comboProjType->currentIndex() : m_nTMode;
    bool ok = true;
    // readNumber stands before ok so that it runs for every field, even after one has failed.
    for (const NumberBinding& b : numberBindings())
        ok = readNumber(b.edit, FindConvertParNumber(b.member)->range, *b.value) && ok;
    return ok;
}

void CNewWizardProjDlg::writeControls()
{
    {
        // Without the block, setCurrentRow could call OnSelchangeEllipsoid, which reads the
        // widgets before the loop below has written them and would replace the new member values
        // with old texts.
        const QSignalBlocker block(m_listEllipse);
        m_listEllipse->setCurrentRow(m_nEllipse);
    }
    // Types 6 and 7 have no item in the list: none is selected then.
    m_comboProjType->setCurrentIndex(m_nTMode < m_comboProjType->count() ? m_nTMode : -1);
    for (const NumberBinding& b : numberBindings())
        writeNumber(b.edit, *b.value);
}

void CNewWizardProjDlg::OnSelchangeEllipsoid()
{
    // The read comes first because SelectEllipsoid works from m_nEllipse, and because
    // writeControls would otherwise replace edits in the other fields with old member values.
    readFieldsOrWarn();
    SelectEllipsoid(m_nEllipse);
    writeControls();
}

void CNewWizardProjDlg::OnSelchangeProjType()
{
    readFieldsOrWarn();
    UpdateProjectionFields(m_nTMode);
    writeControls();
}

} // namespace project::ui
