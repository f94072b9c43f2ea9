#pragma once
// The chart's small modal dialogs for picking and editing: the question before a clicked line or
// arc is locked, and the choice of entity kinds for a delete. User-interface thread only; each is
// created on the stack by the code that shows it.
#include <QDialog>

#include "chart/entity_pick.h"

class QCheckBox;

namespace chart::ui {

// "选择测线": the candidate line's name, ends, azimuth and length, read-only, and the question.
class CLineLockSelShowDlg : public QDialog {
public:
    CLineLockSelShowDlg(const LockTexts& texts, QWidget* parent = nullptr);
};

// "选择弧类型测线": the candidate arc's name, ends, centre, azimuths and radius.
class CArcLockSelShowDlg : public QDialog {
public:
    CArcLockSelShowDlg(const SurveyArc& arc, QWidget* parent = nullptr);
};

// The kinds a delete covers, all checked when it opens; the caption is the caller's ("全部删除" by
// default, "区域内删除" for the area delete).
class CGraphViewDelAllSelDlg : public QDialog {
public:
    explicit CGraphViewDelAllSelDlg(const QString& title = QStringLiteral("全部删除"), QWidget* parent = nullptr);
    DeleteKinds Kinds() const;
    void SetAll(bool on);

private:
    QCheckBox *m_arcs, *m_lines, *m_plines, *m_refPoints, *m_texts;
};

} // namespace chart::ui
