#pragma once
// Saves what a widget shows as a PNG, so a person (or a later look) can check the layout. The files
// go to SURVEY_SCREENSHOT_DIR (the build's screenshots folder) when the suite defines it.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

#ifndef SURVEY_SCREENSHOT_DIR
#define SURVEY_SCREENSHOT_DIR "screenshots"
#endif

namespace testsupport {

// Where a screenshot of that name goes (the folder is made).
inline QString screenshotPath(const QString& name)
{
    const QString dir = QStringLiteral(SURVEY_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Renders the widget (which need not be on screen) and writes <dir>/<name>.png; returns the path,
// or an empty text when it could not be written.
inline QString saveScreenshot(QWidget& widget, const QString& name)
{
    const QString path = screenshotPath(name);
    return widget.grab().save(path, "PNG") ? path : QString();
}

// Draws a panel with its own renderer into an image of the given size and writes it as above: for a
// panel whose window is laid out too small to show (a bar docked only a caption tall). The panel's
// render is what its paint does, samples taken included.
template <class Panel>
QString saveRendering(Panel& panel, const QSize& size, const QString& name)
{
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        panel.Render(painter, size);
    }
    const QString path = screenshotPath(name);
    return image.save(path, "PNG") ? path : QString();
}

} // namespace testsupport
