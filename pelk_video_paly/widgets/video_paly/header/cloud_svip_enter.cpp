/*
 * Draws a discount offer and opens the purchase page on a tap. Store changes yield a small view
 * model, which build reduces to one flag and a fixed size; painting and tapping both check that
 * flag. Without an offer the widget shrinks to 0 by 0, so it takes no room of its own in the row
 * that holds it.
 */
#include "pelk_video_paly/widgets/video_paly/header/cloud_svip_enter.h"

#include <QPainter>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/current_media.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr const char* kOfferBackground = "assets/images/video_player/video_play_svip_enter_bg.png";
constexpr const char* kOfferIcon = "assets/images/video_player/video_play_svip_icon.png";
// The text must fit the 100 px box with its icon: sized in pixels.
constexpr int kOfferTextPixels = 12;
const QColor kGoldBrown(0x6B, 0x3A, 0x0E);

QString offerText() {
    return QStringLiteral("特惠开会员");
}

}  // namespace

CloudSVipEnter::CloudSVipEnter(QWidget* parent) : QWidget(parent) {
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint at) {
        // The left margin is part of the widget but not of the offer: a tap counts from x = 16 to
        // x = 115 and does nothing left of that.
        if (offerRect().contains(at)) handleTap();
    });
    // Every store change: the share-preview flag is not in the store.
    m_vm.connect(
        store(),
        [](const AppState& state) {
            return VM{state.user, currentIsSharePreview()};
        },
        [this](const VM& vm) { build(vm); }, toolkit::Rebuild::always);
}

void CloudSVipEnter::build(const VM& vm) {
    const bool offer = !vm.user.uid.empty() && !vm.user.isSVipOrPlus() && !vm.isSharePreview;
    // Returns early only when the flag and the size both agree already. At the first build the
    // flag is false, yet a fresh widget has Qt's default size, so a result of no offer must still
    // go on and shrink it.
    if (offer == m_offer && !size().isEmpty() == offer) return;
    m_offer = offer;
    setFixedSize(offer ? QSize(kLeftMargin + kOfferSize.width(), kOfferSize.height()) : QSize(0, 0));
    setCursor(offer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CloudSVipEnter::handleTap() {
    if (!m_offer) return;
    bridge4app().click("svip_discount", {{"c", "function"}, {"d", "svip_discount"}});
    toolkit::detach(bridge4app().openPay(kPayEntry));
}

void CloudSVipEnter::paintEvent(QPaintEvent*) {
    if (!m_offer) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect box = offerRect();
    painter.setClipRect(box);
    // Cover-fitted: the picture is drawn at the box's size, which is its own shape.
    toolkit::IconCache::instance().paint(painter, QRectF(box),
                                         assetResource(QString::fromLatin1(kOfferBackground)));
    const QFont font = pixelTextFont(kOfferTextPixels);
    const int textWidth = QFontMetrics(font).horizontalAdvance(offerText());
    const int rowWidth = kIconSize + kIconGap + textWidth;
    // Icon, gap and text are centred as one row: with 60 px of text the row is 20 + 4 + 60 = 84 px
    // wide and starts 8 px inside the 100 px box.
    const int left = box.left() + (box.width() - rowWidth) / 2;
    toolkit::IconCache::instance().paint(
        painter, QRectF(left, box.top() + (box.height() - kIconSize) / 2.0, kIconSize, kIconSize),
        assetResource(QString::fromLatin1(kOfferIcon)));
    painter.setFont(font);
    painter.setPen(kGoldBrown);
    painter.drawText(QRect(left + kIconSize + kIconGap, box.top(), textWidth + 1, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, offerText());
}

}  // namespace pelk
