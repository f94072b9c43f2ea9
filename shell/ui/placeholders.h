#pragma once
// PLACEHOLDER: stands in for the panels and views that later work builds (navigation and stake-out
// pages of the information bar, the depth-trace bar, the live data panel, the chart view). It shows
// only the panel's name, so the frame can be laid out and looked at; each use is replaced by the
// real class when it comes.
#include <QLabel>

class CPlaceholderPanel : public QLabel {
    Q_OBJECT
public:
    // background: the panel's background colour (the chart is white).
    explicit CPlaceholderPanel(const QString& name, const QColor& background = QColor(0xf4, 0xf4, 0xf4),
                               QWidget* parent = nullptr);
};
