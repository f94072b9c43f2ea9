#pragma once
// A dialog whose background is a tiled picture (the project wizard).
#include <QDialog>
#include <QPixmap>

class CBackgroundUtil {
public:
    // Takes the picture; a null picture only releases the current one. False when it is null.
    bool SetBitmap(const QPixmap& bitmap);
    bool HasBitmap() const { return !m_bitmap.isNull(); }
    // Tiles the picture from the origin until the area's width and height are covered.
    void TileBitmap(QPainter& painter, const QRect& area) const;

private:
    QPixmap m_bitmap;
};

class CBkDialog : public QDialog {
    Q_OBJECT
public:
    explicit CBkDialog(QWidget* parent = nullptr);

    CBackgroundUtil& Background() { return m_background; }
    // The area to tile from then on (the whole dialog until this is called).
    void SetBkBitmapArea(int left, int top, int right, int bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBackgroundUtil m_background;
    bool m_bFixedArea = false;
    QRect m_area;
};
