#pragma once
// The splash window: the program's picture, centred, for about a second after the frame is made.
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static void EnableSplash(bool enable);
    // Nothing when splashes are off or one is shown already.
    static void ShowSplash(QWidget* parent);
    static void HideSplash();
    static CSplashWnd* Current();

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keys and clicks do not close it; only its timer does.
    void mousePressEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent*) override {}

private:
    explicit CSplashWnd(QWidget* parent);

    QPixmap m_bitmap;
    QTimer m_timer;
};
