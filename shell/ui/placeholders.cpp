#include "shell/ui/placeholders.h"

CPlaceholderPanel::CPlaceholderPanel(const QString& name, QWidget* parent) : QLabel(name, parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("color: #808080;"));
}

CToolBarNavDlg::CToolBarNavDlg(QWidget* parent) : CPlaceholderPanel(QStringLiteral("导航信息"), parent) {}
CToolBarLayoutDlg::CToolBarLayoutDlg(QWidget* parent) : CPlaceholderPanel(QStringLiteral("放样信息"), parent) {}
CToolBarFathomix_DOCK::CToolBarFathomix_DOCK(QWidget* parent) : CPlaceholderPanel(QStringLiteral("水深数据"), parent) {}

CDataView::CDataView(QWidget* parent) : CPlaceholderPanel(QStringLiteral("数据显示"), parent)
{
    setStyleSheet(QStringLiteral("color: #808080; background: #f4f4f4;"));
}

CGraphView::CGraphView(QWidget* parent) : CPlaceholderPanel(QString(), parent)
{
    setStyleSheet(QStringLiteral("background: white;"));
}
