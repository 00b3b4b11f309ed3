/*
 * Builds the offer to extract a video's courseware and submits it on a tap. The tick box keeps no
 * state of its own: it draws and flips UiState's isAiProtocolAgreed, the same flag extract()
 * reads, so the box and the submission follow one value. The agreement row is created just when a
 * grant is needed. A tap that passes the agreement test dispatches submitCourse() through a
 * throttle.
 */
#include "pelk_video_paly/biz/courseware/widget/course_generate_guide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/courseware/widget/course_message_view.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {
namespace {

constexpr QRgb kGuideLink = 0xFF6E8BFF;
constexpr QRgb kGuideLinkHover = 0xFF9DB0FF;

}  // namespace

CourseAgreementCheck::CourseAgreementCheck(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    auto& agreed = UiState::instance().isAiProtocolAgreed;
    // The tap handler only flips the flag and leaves the repaint to this listener, so a change
    // made elsewhere redraws the box as well.
    m_watch = agreed.listen([this](const bool&) { update(); });
    callOnTap(this, [] {
        auto& flag = UiState::instance().isAiProtocolAgreed;
        flag.setValue(!flag.value());
    });
}

bool CourseAgreementCheck::checked() const {
    return UiState::instance().isAiProtocolAgreed.value();
}

void CourseAgreementCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the 1-pixel outline covers whole pixels inside the widget: the
    // box runs from 0.5 to 13.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (checked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kGuideLink));
        painter.drawRoundedRect(box, 3, 3);
        QPen tick(Qt::white, 1.6);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        // These points are fixed for a 14-pixel box and do not scale with kSize.
        painter.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 9.5), QPointF(10.5, 4.5)}));
    } else {
        painter.setPen(QPen(QColor(255, 255, 255, 102), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
    }
}

CourseGenerateGuide::CourseGenerateGuide(bool needGrant, bool freeBadge, QWidget* parent)
    : QWidget(parent), m_needGrant(needGrant) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    // Shares the spare height with the stretch at the end, which keeps the content vertically
    // centred.
    column->addStretch(1);
    column->addWidget(pixelTextLabel(QStringLiteral("视频课件提取"), 18, 600, Qt::white, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(8);
    auto* about =
        pixelTextLabel(QStringLiteral("可为你提取视频中出现的PPT，\n并对每页PPT讲解的语音内容进行总结"), 12,
                       400, QColor(255, 255, 255, 153), this);
    about->setAlignment(Qt::AlignHCenter);
    column->addWidget(about, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(
        new ImageWidget(QStringLiteral("assets/images/video_player/video_palyer_aicourse_example.png"), 228,
                        198, std::nullopt, this),
        0, Qt::AlignHCenter);
    column->addSpacing(20);
    // Without a grant to ask for, the row, the tick box and the link stay null, and so do the
    // accessors that return them.
    if (needGrant) {
        m_agreement = new QWidget(this);
        auto* row = new QHBoxLayout(m_agreement);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_check = new CourseAgreementCheck(m_agreement);
        row->addWidget(m_check);
        row->addWidget(pixelTextLabel(QStringLiteral("我已阅读并同意"), 12, 400, QColor(255, 255, 255, 153),
                                      m_agreement));
        m_link = pixelTextLabel(QStringLiteral("《Pelk网盘AI服务协议》"), 12, 400,
                                QColor::fromRgba(kGuideLink), m_agreement);
        m_link->setCursor(Qt::PointingHandCursor);
        auto* hover = new toolkit::HoverArea(m_link);
        hover->onEnter([this](QPointF) { setLinkHovered(true); });
        hover->onLeave([this] { setLinkHovered(false); });
        callOnTap(m_link, [] { toolkit::detach(bridge4app().openAIProtocol()); });
        row->addWidget(m_link);
        column->addWidget(m_agreement, 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    m_button = new CourseButton(
        QStringLiteral("立即提取"), QSize(kButtonWidth, kButtonHeight), [this] { extract(); }, this);
    if (freeBadge) {
        m_badge =
            new ImageWidget(QStringLiteral("assets/images/video_player/video_player_pay_corner_free.png"),
                            kBadgeWidth, kBadgeHeight, std::nullopt, m_button);
        // The badge is the button's child, so this is in button coordinates: x = 240 - 40 = 200
        // puts it in the top right corner.
        m_badge->move(kButtonWidth - kBadgeWidth, 0);
        // Leaves mouse events over the badge to the button beneath, so that corner reacts like the
        // rest of it.
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(pixelTextLabel(QStringLiteral("系统要求：Win10及以上，MacOS12及以上"), 12, 400,
                                     QColor(255, 255, 255, 77), this),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
}

// Called just from the hover handlers created together with the link, so m_link is set whenever
// this runs.
void CourseGenerateGuide::setLinkHovered(bool hovered) {
    m_linkHovered = hovered;
    QPalette palette = m_link->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(hovered ? kGuideLinkHover : kGuideLink));
    m_link->setPalette(palette);
}

void CourseGenerateGuide::extract() {
    const bool agreed = UiState::instance().isAiProtocolAgreed.value();
    // "0" means no grant is needed, whatever the flag says; "1" needed and ticked; "2" needed but
    // not ticked. The click is reported before the test below, so refused taps are counted too.
    const char* state = !m_needGrant ? "0" : agreed ? "1" : "2";
    courseStatClick("generation", {{"state", state}});
    if (m_needGrant && !agreed) {
        Toast::showText("请先阅读并同意《Pelk网盘AI服务协议》");
        return;
    }
    // Each dispatch of submitCourse() starts a request of its own, so quick repeated taps go
    // through the throttle with its 1500 ms interval.
    CommonUtil::throttle([] { return store().dispatch(submitCourse()); }, kSubmitThrottleMs, "submit_course");
}

}  // namespace pelk
