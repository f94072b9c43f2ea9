/*
 * Shows a label as a link and opens its target on a left click. Each setter stores its value and
 * calls applyLook, which rebuilds colour, underline, tooltip and size together; a successful
 * OpenTarget goes through SetOpened and so refreshes the look too.
 */
#include "shell/ui/hyper_link.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>

CHyperLink::CHyperLink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    applyLook();
}

void CHyperLink::SetTarget(const QString& target)
{
    m_strTarget = target;
    applyLook();
}

void CHyperLink::SetOpened(bool opened)
{
    m_bOpened = opened;
    applyLook();
}

void CHyperLink::SetUnderlined(bool underlined)
{
    m_bUnderlined = underlined;
    applyLook();
}

void CHyperLink::applyLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_bOpened ? m_clrOpened : m_clrNormal);
    setPalette(pal);
    QFont f = font();
    f.setUnderline(m_bUnderlined);
    setFont(f);
    setToolTip(Target());
    // Comes last, since the size depends on the font just set.
    adjustSize();
}

bool CHyperLink::OpenTarget()
{
    const QString target = Target();
    // Only web pages and mail go out; a target is never run as a program.
    const QUrl url = QUrl::fromUserInput(target);
    // fromUserInput gives a bare host name the http scheme, so it passes; a local path becomes a
    // file URL and is refused.
    const bool allowed = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
                         url.scheme() == QLatin1String("mailto");
    // The scheme is tested first, so a refused target never reaches openUrl; both kinds of failure
    // end in the warning below.
    if (allowed && QDesktopServices::openUrl(url)) {
        SetOpened(true);
        return true;
    }
    QApplication::beep();
    QMessageBox::warning(this, QString(),
                         QStringLiteral("Unable to open hyperlink:\n\n") +
                             QStringLiteral("There is no application associated\nwith the given filename extension."));
    return false;
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        OpenTarget();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
