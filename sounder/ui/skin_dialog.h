#pragma once
// The skinned dialog frame shared by the sounder program's own dialogs: no system caption, a blue
// title band with the dialog's title over a light-gray body, and a window that is dragged by any
// point of its own background.
#include <QDialog>
#include <QFont>

namespace sounder {

// Paints the skin (title band, body, edges) over `area` with `title` in the band.
void PaintSkinFrame(QPainter& painter, const QRect& area, const QString& title);

// The 12-pixel SimSun font of the skinned dialogs' labels.
QFont SkinLabelFont(int weight = 400);

// Height of the title band; dialog contents start below it.
inline constexpr int kSkinTitleHeight = 31;

class CSkinDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSkinDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    QPoint m_dragFrom;
};

} // namespace sounder
