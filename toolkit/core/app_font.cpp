/*
 * Maps each platform to a Chinese font family and makes it the application default.
 */
#include "toolkit/core/app_font.h"

#include <QFont>
#include <QGuiApplication>

namespace toolkit {

QString appFontFamily(Platform p) {
    switch (p) {
        case Platform::macos:
            return QStringLiteral("PingFang SC");
        case Platform::windows:
            return QStringLiteral("Microsoft YaHei");
        case Platform::linux:
            return QStringLiteral("Noto Sans CJK SC");
    }
    return QStringLiteral("Noto Sans CJK SC");
}

void useAppFont() {
    QFont font = QGuiApplication::font();
    // Replaces the family list only; size and weight carry over from the current default font.
    font.setFamilies({appFontFamily(platform())});
    QGuiApplication::setFont(font);
}

}  // namespace toolkit
