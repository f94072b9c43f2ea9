/*
 * Edits three optional groups of transformation parameters, each switched by its own check box.
 * The constructor builds every group with one lambda, which also records a binding from each line
 * edit to its member and permitted range. OnInitDialog copies the stored parameters into the
 * members and shows them; later, readControls and writeControls walk the same bindings in opposite
 * directions. A click on a check box reads the page first and then enables or disables that
 * group's fields.
 */
#include "project/ui/new_wizard_turn_dlg.h"

#include <tuple>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace project::ui {

CNewWizardTurnDlg::CNewWizardTurnDlg(QWidget* parent) : CWizardPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    // One group: its check on top, then its fields two to a row.
    auto group = [&](const char* title, const char* check, const char* name,
                     std::initializer_list<std::tuple<const char*, double*, double ConvertPar::*>> fields, std::vector<Binding>& bindings) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(4);
        auto* checkBox = new QCheckBox(QString::fromUtf8(check), box);
        checkBox->setObjectName(name);
        grid->addWidget(checkBox, 0, 0, 1, 4);
        int i = 0;
        for (const auto& [label, value, member] : fields) {
            // The index sets both name and place. In the first group i = 3 gives "useSeven3" in
            // grid row 2, with its label in column 2 and its edit in column 3; i = 6 starts row 4
            // on its own.
            const QByteArray fieldName = name + QByteArray::number(i);
            QLineEdit* edit = lineEdit(fieldName.constData());
            auto* fieldLabel = new QLabel(QString::fromUtf8(label), box);
            fieldLabel->setBuddy(edit);
            grid->addWidget(fieldLabel, 1 + i / 2, (i % 2) * 2);
            grid->addWidget(edit, 1 + i / 2, (i % 2) * 2 + 1);
            // The binding keeps a pointer into this page and a copy of the range, so the range is
            // looked up once, here, and the pointer is valid as long as the page.
            bindings.push_back({edit, value, FindConvertParNumber(member)->range});
            ++i;
        }
        layout->addWidget(box);
        return checkBox;
    };
    // The order of the entries is the layout: shift and rotation of one axis alternate so that
    // they share a row.
    m_checkSeven = group("七参数", "使用七参数", "useSeven",
                         {{"X平移(米)", &m_dSevenX, &ConvertPar::dSevenX},
                          {"X旋转(秒)", &m_dSevenRx, &ConvertPar::dSevenRx},
                          {"Y平移(米)", &m_dSevenY, &ConvertPar::dSevenY},
                          {"Y旋转(秒)", &m_dSevenRy, &ConvertPar::dSevenRy},
                          {"Z平移(米)", &m_dSevenZ, &ConvertPar::dSevenZ},
                          {"Z旋转(秒)", &m_dSevenRz, &ConvertPar::dSevenRz},
                          {"尺度比(ppm)", &m_dSevenK, &ConvertPar::dSevenK}},
                         m_seven);
    m_checkFour = group("四参数", "使用四参数", "useFour",
                        {{"X平移(米)", &m_dFourX, &ConvertPar::dFourX},
                         {"Y平移(米)", &m_dFourY, &ConvertPar::dFourY},
                         {"旋转角", &m_dFourA, &ConvertPar::dFourA},
                         {"尺度比", &m_dFourK, &ConvertPar::dFourK}},
                        m_four);
    m_checkCorrection = group("校正参数", "使用校正参数", "useCorrection",
                              {{"x校正(米)", &m_dCorrectionX, &ConvertPar::dCorrectionX},
                               {"y校正(米)", &m_dCorrectionY, &ConvertPar::dCorrectionY},
                               {"h校正(米)", &m_dCorrectionH, &ConvertPar::dCorrectionH}},
                              m_correction);
    layout->addWidget(new QLabel(QStringLiteral("注: 旋转角输入格式为dd.mmssssss"), this));
    layout->addStretch();

    // clicked fires for the user's clicks but not for setChecked, so writeControls can set the
    // boxes without running these handlers. The read has to come first, as EnableSevenFields tests
    // m_nUseSeven and not the box itself.
    connect(m_checkSeven, &QCheckBox::clicked, this, [this] {
        readFieldsOrWarn();
        EnableSevenFields();
    });
    connect(m_checkFour, &QCheckBox::clicked, this, [this] {
        readFieldsOrWarn();
        EnableFourFields();
    });
    connect(m_checkCorrection, &QCheckBox::clicked, this, [this] {
        readFieldsOrWarn();
        EnableCorrectionFields();
    });
}

// Only stores the parameters; the widgets follow in OnInitDialog, so call this before the page is
// initialised.
void CNewWizardTurnDlg::SetCoordPar(CoordPar par)
{
    m_bLoaded = 1;
    m_CoordPar = std::move(par);
}

void CNewWizardTurnDlg::OnInitDialog()
{
    // Without stored parameters the members keep their present values, by default zero numbers and
    // three cleared checks.
    if (m_bLoaded) {
        const ConvertPar& p = m_CoordPar.convertPar;
        m_nUseSeven = p.nUseSeven;
        m_dSevenX = p.dSevenX;
        m_dSevenY = p.dSevenY;
        m_dSevenZ = p.dSevenZ;
        m_dSevenRx = p.dSevenRx;
        m_dSevenRy = p.dSevenRy;
        m_dSevenRz = p.dSevenRz;
        m_dSevenK = p.dSevenK;
        m_nUseFour = p.nUseFour;
        m_dFourX = p.dFourX;
        m_dFourY = p.dFourY;
        m_dFourA = p.dFourA;
        m_dFourK = p.dFourK;
        m_nUseCorrection = p.nUseCorrection;
        m_dCorrectionX = p.dCorrectionX;
        m_dCorrectionY = p.dCorrectionY;
        m_dCorrectionH = p.dCorrectionH;
    }
    writeControls();
    // These calls are needed because setChecked in writeControls does not trigger the click
    // handlers that otherwise set the enabled state.
    EnableFourFields();
    EnableSevenFields();
    EnableCorrectionFields();
}

// Fields of an unchecked group are read and range-checked too, so a bad number there also makes
// the result false. Reading goes on after a failure, and the members of the other fields are still
// updated.
bool CNewWizardTurnDlg::readControls()
{
    m_nUseSeven = m_checkSeven->isChecked() ? 1 : 0;
    m_nUseFour = m_checkFour->isChecked() ? 1 : 0;
    m_nUseCorrection = m_checkCorrection->isChecked() ? 1 : 0;
    bool ok = true;
    for (const auto* list : {&m_seven, &m_four, &m_correction})
        for (const Binding& b : *list)
            ok = readNumber(b.edit, b.range, *b.value) && ok;
    return ok;
}

void CNewWizardTurnDlg::writeControls()
{
    m_checkSeven->setChecked(m_nUseSeven != 0);
    m_checkFour->setChecked(m_nUseFour != 0);
    m_checkCorrection->setChecked(m_nUseCorrection != 0);
    for (const auto* list : {&m_seven, &m_four, &m_correction})
        for (const Binding& b : *list)
            writeNumber(b.edit, *b.value);
}

// Works from the member, so m_nUseSeven must be current. Disabling touches neither text nor value:
// the numbers are still there when the group is checked again.
void CNewWizardTurnDlg::EnableSevenFields()
{
    for (const Binding& b : m_seven)
        b.edit->setEnabled(m_nUseSeven != 0);
}

void CNewWizardTurnDlg::EnableFourFields()
{
    for (const Binding& b : m_four)
        b.edit->setEnabled(m_nUseFour != 0);
}

void CNewWizardTurnDlg::EnableCorrectionFields()
{
    for (const Binding& b : m_correction)
        b.edit->setEnabled(m_nUseCorrection != 0);
}

} // namespace project::ui
