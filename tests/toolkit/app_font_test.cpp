#include "toolkit/core/app_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include "tests/support/app_font.h"

namespace {

TEST(AppFont, OnLinuxTheAppWritesInTheInstalledCjkFace) {
    const QFont font = testenv::pinAppFont(14);
    EXPECT_EQ(font.family(), "Noto Sans CJK SC");
    // Every CJK character of the face is one em wide: measurements do not depend on
    // a fallback face.
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("视频加载中"), 5 * metrics.horizontalAdvance("视"));
}

TEST(AppFont, UseAppFontSetsTheApplicationDefault) {
    const QFont before = QGuiApplication::font();
    toolkit::setPlatformForTesting(toolkit::Platform::linux);
    toolkit::useAppFont();
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), "Noto Sans CJK SC");
    QGuiApplication::setFont(before);
}

}  // namespace
