/*
 * Shows a tappable mark over the video with an optional hint bubble below it. Each of the two is a
 * plain drawing widget inside an exposure wrapper, and the wrapper carries the position, cursor
 * and tap handler. The owner passes a view model to build, which derives the tooltip, the hint's
 * visibility, the size and the mask from it.
 */
#include "pelk_video_paly/widgets/video_paly/header/hdr_badge.h"

#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/series/exposure_widget.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/widgets/video_paly/header/header_hdr.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {
namespace {

constexpr QRgb kHintColor = 0xFF0D53FF;
constexpr int kArrowSide = 6;

// Widgets cannot blur the video's picture behind them: the mark's translucent fill
// stands in for the frosted glass.
class MarkBox : public QWidget {
public:
    // The badge is still under construction when it creates this box, so its pointer is only
    // stored here; the icon is asked for at each paint.
    MarkBox(const HdrBadge* badge, QWidget* parent) : QWidget(parent), m_badge(badge) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Black at 41 %.
        painter.setBrush(QColor(0, 0, 0, 0x69));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // In a box of 64 by 32 px the 20 px icon lands at (22, 6).
        const QRectF icon((width() - HdrBadge::kIconSize) / 2.0, (height() - HdrBadge::kIconSize) / 2.0,
                          HdrBadge::kIconSize, HdrBadge::kIconSize);
        toolkit::IconCache::instance().paint(painter, icon, assetResource(m_badge->icon()),
                                             QColor(Qt::white));
    }

private:
    const HdrBadge* m_badge;
};

// The blue bubble with its arrow pointing up at the mark's centre.
class HintBubble : public QWidget {
public:
    static constexpr int kArrowReach = 4;

    explicit HintBubble(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        // The widget is 28 px high: 4 px at the top for the arrow, then the 24 px bubble.
        setFixedSize(HdrBadge::kHintWidth, HdrBadge::kHintHeight + kArrowReach);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kHintColor));
        const QRectF bubble(0, kArrowReach, width(), HdrBadge::kHintHeight);
        painter.drawRoundedRect(bubble, 12, 12);
        // A small square turned 45°, its upper half showing above the bubble.
        painter.save();
        // The mark and the hint share their left edge, so x = 32 is the mark's centre. Turned by
        // 45°, the 6 px square reaches about 4.24 px from its own centre, which puts the tip just
        // inside the widget's top edge.
        painter.translate(HdrBadge::kMarkWidth / 2.0, kArrowReach + 0.5);
        painter.rotate(45);
        painter.drawRect(QRectF(-kArrowSide / 2.0, -kArrowSide / 2.0, kArrowSide, kArrowSide));
        painter.restore();
        painter.setPen(Qt::white);
        // The design's 14 in logical pixels: at 14 points the text outgrows its 188 px.
        QFont font = textFont(14, 500);
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(bubble, Qt::AlignCenter, QStringLiteral("点击可切换SDR/HDR画质"));
    }
};

}  // namespace

// Members are initialised in the order the class declares them: the two pictures first, since the
// wrappers take them, and the tooltip last, since it attaches to the mark.
HdrBadge::HdrBadge(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      m_markBox(new MarkBox(this, nullptr)),
      m_hintBubble(new HintBubble(nullptr)),
      m_mark(new ExposureWidget([this] { HeaderHdr::reportExposure(m_vm.hdrMode); }, m_markBox, this)),
      m_hint(new ExposureWidget([] { HeaderHdr::reportTipsExposure(); }, m_hintBubble, this)),
      m_tooltip(new toolkit::Tooltip(m_mark, QString(), IconButton::tooltipStyle())) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_mark->setGeometry(0, 0, kMarkWidth, kMarkHeight);
    // Moved up by the arrow's 4 px, so that the bubble itself starts at y = 40 and the wrapper at
    // y = 36, just below the mark's end at 32.
    m_hint->setGeometry(0, kHintTop - HintBubble::kArrowReach, m_hintBubble->width(), m_hintBubble->height());
    m_hint->hide();
    // The wrappers take the pointer: their pictures are only drawn.
    m_markBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hintBubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* target : {static_cast<QWidget*>(m_mark), static_cast<QWidget*>(m_hint)}) {
        target->setCursor(Qt::PointingHandCursor);
        auto* taps = new toolkit::TapRecognizer(target);
        taps->onTap([onTap](QPoint) { onTap(); });
    }
    // Gives the badge a fitting size and mask from the default view model, before the owner's
    // first build.
    build(m_vm);
}

QString HdrBadge::icon() const {
    // When the mode cannot be switched, the HDR icon shows whatever hdrMode says.
    return m_vm.switchable && !m_vm.hdrMode
               ? QStringLiteral("assets/images/video_player/video_player_sdr.svg")
               : QStringLiteral("assets/images/video_player/video_player_hdr.svg");
}

void HdrBadge::build(const VM& vm) {
    m_vm = vm;
    // No tooltip without a text.
    m_tooltip->setText(vm.switchable ? (vm.hdrMode ? QStringLiteral("关闭HDR") : QStringLiteral("开启HDR"))
                                     : QString());
    m_hint->setVisible(vm.switchable && vm.showTips);
    // Only what is drawn takes the pointer: the rest of the box is the video's.
    QRegion region(m_mark->geometry());
    // The badge may itself be hidden while it is being built. isVisible would then be false for a
    // hint about to appear and leave it out of the mask.
    if (m_hint->isVisibleTo(this)) region += m_hint->geometry();
    const QRect bounds = region.boundingRect();
    // QRect::right() is left + width - 1, hence the + 1. The mark alone gives 64 by 32 px; with
    // the hint it is 188 by 64 px.
    resize(bounds.right() + 1, bounds.bottom() + 1);
    setMask(region);
    m_markBox->update();
}

}  // namespace pelk
