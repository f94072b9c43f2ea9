/*
 * Lets the user choose the entity kinds for a DXF export. The five int members hold the choice and
 * the check boxes mirror it: showMembers copies members to boxes, accept copies boxes back.
 * SetKinds and Kinds translate between the members and ExportKinds.
 */
#include "chart/ui/export_dxf_type_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::ui {

CExportDxfType::CExportDxfType(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("导出类型"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox;
    auto* row = new QHBoxLayout(box);
    // Left to right as the kinds stand in the dialog.
    m_refPoints = new QCheckBox(QStringLiteral("参考点"));
    m_lines = new QCheckBox(QStringLiteral("直线"));
    m_plines = new QCheckBox(QStringLiteral("复合线"));
    m_arcs = new QCheckBox(QStringLiteral("弧"));
    m_texts = new QCheckBox(QStringLiteral("文本"));
    for (QCheckBox* c : {m_refPoints, m_lines, m_plines, m_arcs, m_texts})
        row->addWidget(c);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("全选"));
    auto* none = new QPushButton(QStringLiteral("全不选"));
    auto* ok = new QPushButton(QStringLiteral("确认"));
    connect(all, &QPushButton::clicked, this, &CExportDxfType::OnSelectAll);
    connect(none, &QPushButton::clicked, this, &CExportDxfType::OnSelectNone);
    connect(ok, &QPushButton::clicked, this, &CExportDxfType::accept);
    // Makes Enter confirm unless another button has the focus.
    ok->setDefault(true);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    showMembers();
}

void CExportDxfType::SetKinds(const ExportKinds& k)
{
    m_bLines = k.lines, m_bPlines = k.plines, m_bRefPoints = k.refPoints, m_bTexts = k.texts, m_bArcs = k.arcs;
    showMembers();
}

// Reads the members, not the boxes, so a box clicked by hand counts only once accept has run.
ExportKinds CExportDxfType::Kinds() const
{
    ExportKinds k;
    k.lines = m_bLines != 0, k.plines = m_bPlines != 0, k.refPoints = m_bRefPoints != 0;
    k.texts = m_bTexts != 0, k.arcs = m_bArcs != 0;
    return k;
}

int CExportDxfType::exec()
{
    // The members are public and may have been set directly since construction, so the boxes are
    // refreshed before they are shown.
    showMembers();
    return QDialog::exec();
}

void CExportDxfType::accept()
{
    // The boxes must be read before the base class ends the modal run, because callers read the
    // members afterwards.
    m_bLines = m_lines->isChecked(), m_bPlines = m_plines->isChecked(), m_bRefPoints = m_refPoints->isChecked();
    m_bTexts = m_texts->isChecked(), m_bArcs = m_arcs->isChecked();
    QDialog::accept();
}

// Changes the members at once, before the dialog is confirmed, so they are a final choice only
// after accept.
void CExportDxfType::setAll(int on)
{
    m_bLines = m_bPlines = m_bRefPoints = m_bTexts = m_bArcs = on;
    showMembers();
}

void CExportDxfType::showMembers()
{
    m_lines->setChecked(m_bLines), m_plines->setChecked(m_bPlines), m_refPoints->setChecked(m_bRefPoints);
    m_texts->setChecked(m_bTexts), m_arcs->setChecked(m_bArcs);
}

} // namespace chart::ui
