#pragma once
// PLACEHOLDERS: stand-ins for the panels and views that later work builds (navigation and stake-out
// pages, depth-trace bar, live data panel, chart view). Each shows only its name, so the frame can be
// laid out and looked at; replace each with the real class when it comes.
#include <QLabel>

class CPlaceholderPanel : public QLabel {
    Q_OBJECT
public:
    explicit CPlaceholderPanel(const QString& name, QWidget* parent = nullptr);
};

// PLACEHOLDER: navigation page of the information bar.
class CToolBarNavDlg : public CPlaceholderPanel {
    Q_OBJECT
public:
    explicit CToolBarNavDlg(QWidget* parent = nullptr);
};

// PLACEHOLDER: stake-out page of the information bar.
class CToolBarLayoutDlg : public CPlaceholderPanel {
    Q_OBJECT
public:
    explicit CToolBarLayoutDlg(QWidget* parent = nullptr);
};

// PLACEHOLDER: contents of the depth-trace bar.
class CToolBarFathomix_DOCK : public CPlaceholderPanel {
    Q_OBJECT
public:
    explicit CToolBarFathomix_DOCK(QWidget* parent = nullptr);
};

// PLACEHOLDER: the live data panel, left column of the splitter.
class CDataView : public CPlaceholderPanel {
    Q_OBJECT
public:
    explicit CDataView(QWidget* parent = nullptr);
};

// PLACEHOLDER: the chart view, right column of the splitter.
class CGraphView : public CPlaceholderPanel {
    Q_OBJECT
public:
    explicit CGraphView(QWidget* parent = nullptr);
};
