/*
 * Builds the app's Linux font and checks it through QFontInfo, which tells the face really used,
 * where QFont would just repeat the requested name.
 */
#include "tests/support/app_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "toolkit/core/app_font.h"

namespace testenv {

QFont pinAppFont(int pointSize) {
    const QString family = toolkit::appFontFamily(toolkit::Platform::linux);
    QFont font(family);
    font.setPointSize(pointSize);
    EXPECT_EQ(QFontInfo(font).family(), family) << "install fonts-noto-cjk (scripts/install-deps.sh)";
    return font;
}

}  // namespace testenv
