/*
 * Shows base-station figures that follow the incoming fixes, and a small entry dialog where a
 * reference point is typed or picked from a library. Both dialogs keep the BaseInfoHost by
 * reference, so the host must outlive them. A fix arrives through the subscription made in the
 * constructor, UpdateBaseInfo turns it into texts, and showTexts copies these into the labels.
 * Ticking the reference box runs the entry dialog, whose north and east go into m_reference for
 * the next fix to use.
 */
#include "acquisition/ui/base_info_dlg.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace acquisition::ui {

namespace {

// The fourteen base rows, then the two reference rows, in the order of BaseInfoTexts' members.
using TextMember = std::string BaseInfoTexts::*;
// The position in this table ties a caption, a text member and a label in m_values together. Rows
// 14 and 15 are also addressed by number in the constructor, so a row inserted before them shifts
// both.
constexpr std::pair<const char*, TextMember> kRows[16] = {
    {"纬    度:", &BaseInfoTexts::latitude},        {"经    度:", &BaseInfoTexts::longitude},
    {"椭 球 高:", &BaseInfoTexts::height},          {"空间距离:", &BaseInfoTexts::spatialDistance},
    {"平面距离:", &BaseInfoTexts::planeDistance},   {"方 位 角:", &BaseInfoTexts::azimuth},
    {"坐 标 x:", &BaseInfoTexts::x},                {"坐 标 y:", &BaseInfoTexts::y},
    {"坐 标 h:", &BaseInfoTexts::h},                {"已知坐标x:", &BaseInfoTexts::knownX},
    {"已知坐标y:", &BaseInfoTexts::knownY},         {"已知高程h:", &BaseInfoTexts::knownH},
    {"差分格式:", &BaseInfoTexts::diffFormat},      {"基准站ID:", &BaseInfoTexts::baseId},
    {"参考点距离:", &BaseInfoTexts::refDistance},   {"参考点方位角:", &BaseInfoTexts::refAzimuth},
};
constexpr int kBaseRows = 14;

} // namespace

CDialogBaseInputRef::CDialogBaseInputRef(BaseInfoHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("参考点坐标"));
    auto* form = new QFormLayout;
    static const char* const kLabels[4] = {"点  名:", "北坐标:", "东坐标:", "高  程:"};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        form->addRow(QString::fromUtf8(kLabels[i]), m_edits[i]);
    }
    auto* pick = new QPushButton(QStringLiteral("点库..."), this);
    pick->setObjectName(QStringLiteral("pick"));
    connect(pick, &QPushButton::clicked, this, &CDialogBaseInputRef::OnPick);
    auto* note = new QLabel(QStringLiteral("选择参考点后,系统实时显示当前点到参考点的距离和方位角。"), this);
    note->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(pick, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

// Copies the members into the edits and overwrites anything typed there. The constructor does not
// call it, so whoever sets the members must call it afterwards.
void CDialogBaseInputRef::OnInitDialog()
{
    m_edits[0]->setText(m_strName);
    m_edits[1]->setText(NumberFieldText(m_dNorth));
    m_edits[2]->setText(NumberFieldText(m_dEast));
    m_edits[3]->setText(NumberFieldText(m_dHeight));
}

void CDialogBaseInputRef::OnPick()
{
    if (!m_host.pickPoint)
        return;
    const std::optional<PickedPoint> p = m_host.pickPoint(this);
    if (!p)
        return;
    // The library's x is the north value and its y the east value. The members are set first
    // because OnInitDialog fills the edits from them.
    m_strName = p->name;
    m_dNorth = p->x;
    m_dEast = p->y;
    m_dHeight = p->h;
    OnInitDialog();
}

void CDialogBaseInputRef::accept()
{
    constexpr double kAny = std::numeric_limits<double>::max();
    // Reading goes into copies, so a refusal at the second or third number leaves all the members
    // as they were. Edit 0 holds the name, hence the i + 1 below.
    double values[3] = {m_dNorth, m_dEast, m_dHeight};
    for (int i = 0; i < 3; ++i)
        if (!ReadNumberField(this, m_edits[i + 1], -kAny, kAny, values[i]))
            return;
    m_strName = m_edits[0]->text();
    m_dNorth = values[0];
    m_dEast = values[1];
    m_dHeight = values[2];
    QDialog::accept();
}

CDialogBaseInfo::CDialogBaseInfo(BaseInfoHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("基准站信息"));
    auto* baseGroup = new QGroupBox(QStringLiteral("基准站"), this);
    auto* baseGrid = new QGridLayout(baseGroup);
    for (int i = 0; i < 16; ++i) {
        m_values[i] = new QLabel(this);
        m_values[i]->setMinimumWidth(130);
        m_values[i]->setObjectName(QString::fromLatin1("value%1").arg(i));
    }
    for (int i = 0; i < kBaseRows; ++i) {
        baseGrid->addWidget(new QLabel(QString::fromUtf8(kRows[i].first), this), i / 2, (i % 2) * 2);
        baseGrid->addWidget(m_values[i], i / 2, (i % 2) * 2 + 1);
    }
    auto* refGroup = new QGroupBox(QStringLiteral("当前点与参考点"), this);
    auto* refGrid = new QGridLayout(refGroup);
    m_check = new QCheckBox(QString::fromUtf8(kRows[14].first), this);
    refGrid->addWidget(m_check, 0, 0);
    refGrid->addWidget(m_values[14], 0, 1);
    refGrid->addWidget(new QLabel(QString::fromUtf8(kRows[15].first), this), 0, 2);
    refGrid->addWidget(m_values[15], 0, 3);
    // The clicked signal comes from the user's click and not from setChecked, so setting the box
    // in code opens no entry dialog.
    connect(m_check, &QCheckBox::clicked, this, &CDialogBaseInfo::OnReferenceClicked);
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    connect(exit, &QPushButton::clicked, this, &CDialogBaseInfo::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(baseGroup);
    layout->addWidget(refGroup);
    layout->addWidget(exit, 0, Qt::AlignRight);
    if (m_host.fixes)
        m_fixSubscription = m_host.fixes->subscribe([this](const OutGpsData& fix, bool) { OnNewFix(fix); });
}

CDialogBaseInfo::~CDialogBaseInfo() = default;

void CDialogBaseInfo::reject()
{
    // Ends the subscription before the dialog hides. Escape and the window's close button also
    // arrive here through QDialog.
    m_fixSubscription.reset();
    QDialog::reject();
}

void CDialogBaseInfo::OnReferenceClicked()
{
    m_reference.on = m_check->isChecked();
    if (!m_reference.on)
        return; // the texts empty at the next fix
    CDialogBaseInputRef entry(m_host, this);
    // The entry starts from the coordinates now in use. Only north and east are carried in and
    // out; its name and height are not kept by this dialog.
    entry.m_dNorth = m_reference.x;
    entry.m_dEast = m_reference.y;
    entry.OnInitDialog();
    if (m_host.runDialog(entry) != QDialog::Accepted)
        return;
    m_reference.x = entry.m_dNorth;
    m_reference.y = entry.m_dEast;
}

void CDialogBaseInfo::OnNewFix(const OutGpsData& fix)
{
    // convertPar and knownBase must be set before the first fix, since calling an empty
    // std::function throws. The labels are touched only when UpdateBaseInfo returns true.
    if (UpdateBaseInfo(fix, m_host.convertPar(), m_host.knownBase(), m_reference, m_texts))
        showTexts();
}

void CDialogBaseInfo::showTexts()
{
    for (int i = 0; i < 16; ++i)
        m_values[i]->setText(QString::fromStdString(m_texts.*kRows[i].second));
}

} // namespace acquisition::ui
