/*
 * Shows at most one splash window, held in a file-level pointer, and takes it down by timer.
 * ShowSplash does nothing until EnableSplash(true) has been called. The constructor starts the
 * one-shot timer, whose timeout runs HideSplash; the destructor clears the pointer, and only then
 * can another splash be made.
 */
#include "shell/ui/splash_wnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "shell/ui/images.h"

namespace {
bool g_bShowSplash = false;
CSplashWnd* g_pSplashWnd = nullptr;
constexpr int kSplashMs = 1000;
} // namespace

void CSplashWnd::EnableSplash(bool enable) { g_bShowSplash = enable; }

CSplashWnd* CSplashWnd::Current() { return g_pSplashWnd; }

void CSplashWnd::ShowSplash(QWidget* parent)
{
    if (!g_bShowSplash || g_pSplashWnd)
        return;
    g_pSplashWnd = new CSplashWnd(parent);
    g_pSplashWnd->show();
    // Paints at once, without waiting for the event loop to run.
    g_pSplashWnd->repaint();
}

void CSplashWnd::HideSplash()
{
    if (!g_pSplashWnd)
        return;
    QWidget* owner = g_pSplashWnd->parentWidget();
    g_pSplashWnd->close();
    g_pSplashWnd->deleteLater();
    if (owner)
        owner->update();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(shell::ui::SplashPicture())
{
    // HideSplash still uses the window after close(), so closing must not delete it; deleteLater
    // does.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(m_bitmap.size());
    setCursor(Qt::ArrowCursor);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [] { HideSplash(); });
    m_timer.start(kSplashMs);
}

CSplashWnd::~CSplashWnd()
{
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_bitmap);
}
