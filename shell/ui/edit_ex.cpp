/*
 * Keeps two colours and writes both into the palette at each change, and steps in ahead of the
 * line edit's own handling of right clicks and typed characters.
 */
#include "shell/ui/edit_ex.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent)
{
    m_clrBack = palette().color(QPalette::Base);
    m_clrText = palette().color(QPalette::Text);
}

QColor CEditEx::SetTextColor(const QColor& colour)
{
    const QColor previous = m_clrText;
    m_clrText = colour;
    applyColours();
    return previous;
}

void CEditEx::SetBkColor(const QColor& colour)
{
    m_clrBack = colour;
    applyColours();
}

void CEditEx::applyColours()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_clrBack);
    pal.setColor(QPalette::Text, m_clrText);
    setPalette(pal);
    update();
}

void CEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menu) {
        m_menu->exec(event->globalPos());
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void CEditEx::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Only a single printable character is put to the filter, so Backspace, arrows and control
    // keys still work. A refused one is accepted as handled, so no parent sees it.
    if (m_pCharFilter && text.size() == 1 && text.at(0).isPrint() && !m_pCharFilter(text.at(0))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
