#pragma once
// Saves what a widget shows as a PNG, so a person (or a later look) can check the layout. The files
// go to SURVEY_SCREENSHOT_DIR (the build's screenshots folder) when the suite defines it.
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#ifndef SURVEY_SCREENSHOT_DIR
#define SURVEY_SCREENSHOT_DIR "screenshots"
#endif

namespace testsupport {

// Renders the widget (which need not be on screen) and writes <dir>/<name>.png; returns the path,
// or an empty text when it could not be written.
inline QString saveScreenshot(QWidget& widget, const QString& name)
{
    const QString dir = QStringLiteral(SURVEY_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(path, "PNG") ? path : QString();
}

} // namespace testsupport
