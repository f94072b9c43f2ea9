#pragma once
// CExportDxfType ("导出类型"): which entity kinds the chart's DXF export writes. The caller sets the
// five members before exec and reads them after OK ("确认"); "全选" and "全不选" check or clear all.
// Closing the window otherwise is Cancel.
//
// User-interface thread only; created on the caller's stack for one modal run.
#include <QDialog>

#include "chart/dxf_export.h"

class QCheckBox;

namespace chart::ui {

class CExportDxfType : public QDialog {
public:
    explicit CExportDxfType(QWidget* parent = nullptr);
    int m_bLines = 0, m_bPlines = 0, m_bRefPoints = 0, m_bTexts = 0, m_bArcs = 0;

    void SetKinds(const ExportKinds& kinds);
    ExportKinds Kinds() const;
    int exec() override;
    void accept() override;
    void OnSelectAll() { setAll(1); }
    void OnSelectNone() { setAll(0); }

private:
    void setAll(int on);
    void showMembers(); // members into the check boxes
    QCheckBox *m_lines, *m_plines, *m_refPoints, *m_texts, *m_arcs;
};

} // namespace chart::ui
