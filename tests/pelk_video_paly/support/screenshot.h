#pragma once

#include <QDir>
#include <QImage>
#include <QWidget>

namespace testenv {

// `image` unchanged; with PELK_SCREENSHOT_DIR set also left there as `state`.png for
// review (scripts/screenshots.sh does so).
inline QImage keepForReview(const QImage& image, const char* state) {
    const QString dir = qEnvironmentVariable("PELK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(QDir(dir).filePath(QString::fromLatin1(state) + ".png"));
    }
    return image;
}

// `widget` as drawn now, kept for review like any other picture.
inline QImage screenshot(QWidget* widget, const char* state) {
    return keepForReview(widget->grab().toImage(), state);
}

}  // namespace testenv
