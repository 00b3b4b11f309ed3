#pragma once

#include <QDir>
#include <QImage>
#include <QWidget>

namespace testenv {

// `widget` as drawn now; with PELK_SCREENSHOT_DIR set also left there as `state`.png for
// review (scripts/screenshots.sh does so).
inline QImage screenshot(QWidget* widget, const char* state) {
    const QImage image = widget->grab().toImage();
    const QString dir = qEnvironmentVariable("PELK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(QDir(dir).filePath(QString::fromLatin1(state) + ".png"));
    }
    return image;
}

}  // namespace testenv
