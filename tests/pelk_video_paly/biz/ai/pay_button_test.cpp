/*
 * Renders the button for both offers and judges the pictures by sampled pixels, so the checks
 * depend on the fixed 240 by 50 size. The SVIP picture is kept as the reference for the SVIP+ one,
 * which makes the order of the two rows matter. The other tests drive clicks through a signal spy,
 * look up the shipped pictures and check which mark a tier gets.
 */
#include "pelk_video_paly/biz/ai/widgets/pay_button.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "pelk_video_paly/biz/ai/widgets/member_mark.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/image_widget.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"

// The purchase button and the membership mark the AI purchase guides share.
namespace pelk {
namespace pay_button_test {

// Takes the widest of the three channel differences and ignores alpha: (123, 92, 255) against
// (128, 80, 240) differs by 5, 12 and 15, so the gap is 15.
int channelGap(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The darkest pixel of the text's middle band: the text's own colour where a glyph is
// solid.
QColor darkestTextPixel(const QImage& image) {
    // White is the lightest possible start, so the first darker pixel replaces it; among equally
    // dark pixels the first one found stays.
    QColor darkest = Qt::white;
    for (int y = 15; y < 35; ++y)
        for (int x = 70; x < 170; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness()) darkest = c;
        }
    return darkest;
}

struct Tier {
    bool isSVip;
    const char* text;
    QColor textColor;
    bool corner;
    const char* shot;
};

TEST(PayButton, TheSVipOfferIsPlainGoldAndTheZVipOfferCarriesSheenBadgeAndItsTextColour) {
    testenv::pinAppFont();
    const QColor cornerPurple(0x7B, 0x5C, 0xFF);
    // Filled by the first row and read by the second, so the plain offer has to come first in the
    // list.
    QImage plainGold;
    for (const Tier& t : {Tier{false, "开通SVIP会员", PayButton::kSVipText, false, "ai_pay_button_svip"},
                          Tier{true, "开通SVIP+会员", PayButton::kZVipText, true, "ai_pay_button_zvip"}}) {
        SCOPED_TRACE(t.text);
        std::unique_ptr<PayButton> button(buildPayButton(t.isSVip, QString::fromUtf8(t.text)));
        EXPECT_EQ(button->size(), QSize(240, 50));
        EXPECT_EQ(button->text(), QString::fromUtf8(t.text));
        const QImage shot = testenv::screenshot(button.get(), t.shot);
        // Inside the pill, under the badge's square corner.
        const QColor underBadge = shot.pixelColor(PayButton::kWidth - PayButton::kCornerWidth + 2, 2);
        // Comparing two booleans covers both rows: the purple has to be there for SVIP+ and has to
        // be absent for SVIP.
        EXPECT_EQ(channelGap(underBadge, cornerPurple) < 30, t.corner) << underBadge.name().toStdString();
        EXPECT_LT(channelGap(darkestTextPixel(shot), t.textColor), 48)
            << darkestTextPixel(shot).name().toStdString();
        // The point (60, 4) lies left of and above the band sampled for text, so the background
        // decides the comparison and not a glyph.
        if (!t.isSVip) {
            plainGold = shot;
        } else {
            // The sheen brightens the gold towards the middle of the button.
            EXPECT_GT(shot.pixelColor(60, 4).lightness(), plainGold.pixelColor(60, 4).lightness() + 5);
        }
    }
}

TEST(PayButton, ALeftClickInsideEmitsAndANewTextShows) {
    PayButton button(false, QStringLiteral("开通SVIP会员"));
    button.show();
    // The spy keeps counting over both clicks, so the 1 after the left click also shows that the
    // right click added nothing.
    QSignalSpy clicks(&button, &PayButton::clicked);
    QTest::mouseClick(&button, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    button.setText(QStringLiteral("已支付并重试"));
    EXPECT_EQ(button.text(), QStringLiteral("已支付并重试"));
}

TEST(PayButton, ItsPicturesShipWithTheApp) {
    for (const char* asset : {PayButton::kMask, PayButton::kCorner}) {
        EXPECT_TRUE(QFile::exists(assetResource(QString::fromLatin1(asset)))) << asset;
    }
}

TEST(MemberMark, TheOfferedTierDecidesTheMark) {
    struct Case {
        bool isSVip;
        const char* asset;
    };
    for (const Case& c : {Case{false, "assets/images/video_player/video_player_aipay_svip_mark.svg"},
                          Case{true, "assets/images/video_player/video_player_aipay_zvip_mark.svg"}}) {
        std::unique_ptr<ImageWidget> mark(buildMemberMark(c.isSVip));
        EXPECT_EQ(mark->image(), QString::fromLatin1(c.asset));
        EXPECT_EQ(mark->size(), QSize(MemberMark::kWidth, MemberMark::kHeight));
        EXPECT_FALSE(mark->appliedTint()) << "the marks keep their own colours";
        EXPECT_TRUE(QFile::exists(assetResource(mark->image())));
    }
}

}  // namespace pay_button_test
}  // namespace pelk
