#pragma once
// CComboBoxExt: a drop-down list of the five line styles, each drawn as a sample line. Codes are
// those of the drawing attributes (shell::LineStyle). User-interface thread only.
#include <QComboBox>

class CComboBoxExt : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBoxExt(QWidget* parent = nullptr);

    // Selects the item of the code; an unknown code selects solid.
    void SetLineStyle(int code);
    // The code of the selected item; solid with no selection.
    int GetLineStyle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The pen style that draws a combo item (0 solid, 1 dot, 2 dash, 3 dash-dot, 4 dash-dot-dot).
Qt::PenStyle ComboItemPenStyle(int index);
