/*
 * Builds three modal questions: whether to lock a line, whether to lock an arc, and which entity
 * kinds to delete. The two lock dialogs share one frame and fill its form with read-only fields,
 * so their only result is accept or reject. The delete dialog keeps its state in its check boxes
 * alone, and Kinds reads them on demand.
 */
#include "chart/ui/entity_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dialog_buttons.h"

namespace chart::ui {

namespace {

// Read-only rather than disabled, so the value can still be selected and copied.
void AddField(QFormLayout* form, const QString& label, const QString& value)
{
    auto* edit = new QLineEdit(value);
    edit->setReadOnly(true);
    form->addRow(label, edit);
}

// The question, the fields and 确定 / 取消 under them.
QFormLayout* QuestionFrame(QDialog* dlg, const QString& caption, const QString& question)
{
    dlg->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(dlg);
    layout->addWidget(new QLabel(question));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The buttons go into the outer layout after the still empty form, so rows a caller adds to
    // the returned form later still appear above them.
    layout->addWidget(platform::ui::OkCancelButtons(dlg));
    return form;
}

// Fixed notation with trailing zeros kept: 12.5 with 4 decimals gives "12.5000".
QString Number(double v, int decimals) { return QString::asprintf("%.*f", decimals, v); }

} // namespace

// The texts arrive already formatted and are shown as they are, whereas the arc dialog formats its
// numbers itself.
CLineLockSelShowDlg::CLineLockSelShowDlg(const LockTexts& t, QWidget* parent) : QDialog(parent)
{
    QFormLayout* form = QuestionFrame(this, QStringLiteral("选择测线"), QStringLiteral("确定锁定该线吗？"));
    AddField(form, QStringLiteral("线名:"), QString::fromStdString(t.name));
    AddField(form, QStringLiteral("起点x:"), QString::fromStdString(t.startX));
    AddField(form, QStringLiteral("起点y:"), QString::fromStdString(t.startY));
    AddField(form, QStringLiteral("终点x:"), QString::fromStdString(t.endX));
    AddField(form, QStringLiteral("终点y:"), QString::fromStdString(t.endY));
    AddField(form, QStringLiteral("方位:"), QString::fromStdString(t.azimuth));
    AddField(form, QStringLiteral("距离:"), QString::fromStdString(t.distance));
}

CArcLockSelShowDlg::CArcLockSelShowDlg(const SurveyArc& a, QWidget* parent) : QDialog(parent)
{
    QFormLayout* form = QuestionFrame(this, QStringLiteral("选择弧类型测线"), QStringLiteral("确定锁定该弧线吗？"));
    AddField(form, QStringLiteral("弧名:"), QString::fromStdString(a.name));
    AddField(form, QStringLiteral("起点x:"), Number(a.startPoint.x, 4));
    AddField(form, QStringLiteral("起点y:"), Number(a.startPoint.y, 4));
    AddField(form, QStringLiteral("终点x:"), Number(a.endPoint.x, 4));
    AddField(form, QStringLiteral("终点y:"), Number(a.endPoint.y, 4));
    AddField(form, QStringLiteral("圆心x:"), Number(a.centre.x, 4));
    AddField(form, QStringLiteral("圆心y:"), Number(a.centre.y, 4));
    AddField(form, QStringLiteral("起始角:"), Number(a.startAzimuth, 10));
    AddField(form, QStringLiteral("终止角:"), Number(a.endAzimuth, 10));
    // Up to 12 significant digits without trailing zeros, so 250.0 shows as "250" and 1234.5 as
    // "1234.5".
    AddField(form, QStringLiteral("半径:"), QString::number(a.radius, 'g', 12));
}

CGraphViewDelAllSelDlg::CGraphViewDelAllSelDlg(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("选择删除的类型"));
    auto* kinds = new QVBoxLayout(group);
    m_arcs = new QCheckBox(QStringLiteral("圆弧"));
    m_lines = new QCheckBox(QStringLiteral("直线"));
    m_plines = new QCheckBox(QStringLiteral("折线"));
    m_refPoints = new QCheckBox(QStringLiteral("参考点"));
    m_texts = new QCheckBox(QStringLiteral("文本注释"));
    for (QCheckBox* box : {m_arcs, m_lines, m_plines, m_refPoints, m_texts})
        kinds->addWidget(box);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("全选"));
    auto* none = new QPushButton(QStringLiteral("全不选"));
    connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
    row->addWidget(all);
    row->addWidget(none);
    layout->addLayout(row);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    // Must come after the five boxes are created, since SetAll goes through their pointers.
    SetAll(true);
}

void CGraphViewDelAllSelDlg::SetAll(bool on)
{
    for (QCheckBox* box : {m_arcs, m_lines, m_plines, m_refPoints, m_texts})
        box->setChecked(on);
}

// Reads the boxes as they stand, whether the dialog was accepted or not, so the caller has to
// check the result of exec first. The values are given by position, in an order that differs from
// the one on screen; as all are bool, a swapped pair would still compile and delete the wrong
// kind.
DeleteKinds CGraphViewDelAllSelDlg::Kinds() const
{
    return {m_texts->isChecked(), m_refPoints->isChecked(), m_lines->isChecked(), m_plines->isChecked(),
            m_arcs->isChecked()};
}

} // namespace chart::ui
