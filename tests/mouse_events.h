#pragma once
// A mouse event sent straight to a widget at one of its pixels, as the window system would deliver
// it: which button changed and which are held.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

inline void SendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace testsupport
