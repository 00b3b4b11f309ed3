/*
 * Builds the view offering an upgrade when the extractions are used up. The tier and the paying
 * flag are fixed at construction and decide the title, the offer line and the button. The offer is
 * first put together as a list of parts with a slot for the membership mark, then turned into a
 * row of labels around that mark. A click ends in pay(), which either submits the courseware again
 * or starts the purchase.
 */
#include "pelk_video_paly/biz/courseware/widget/course_pay_guide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/ai/widgets/member_mark.h"
#include "pelk_video_paly/biz/ai/widgets/pay_button.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {
namespace {

constexpr const char* kPayGuideImage = "assets/images/video_player/video_palyer_ai_exception.png";
constexpr int kPayGuideImageSize = 114;
// Stands in m_offer where the mark widget goes; the loop compares parts with it, so no offer text
// may equal it.
const QString kMarkSlot = QStringLiteral("[mark]");

}  // namespace

// SVIP+ is tested first, so it wins when both flags are set.
QString CoursePayGuide::titleOf(const Tier& tier) {
    if (tier.isSvipPlus) return QStringLiteral("本月课件提取次数已达上限");
    if (tier.isSvip) return QStringLiteral("课件提取次数已达上限");
    return QStringLiteral("今日限免次数已用完，请明天再试");
}

CoursePayGuide::CoursePayGuide(Tier tier, bool paying, QWidget* parent)
    : QWidget(parent), m_tier(tier), m_paying(paying) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new ImageWidget(QString::fromLatin1(kPayGuideImage), kPayGuideImageSize,
                                      kPayGuideImageSize, std::nullopt, this),
                      0, Qt::AlignHCenter);
    column->addSpacing(12);
    m_title = pixelTextLabel(titleOf(tier), 14, 500, Qt::white, this);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    // For SVIP+ there is nothing higher to offer: m_offer stays empty, and m_mark and m_button
    // stay null.
    if (!tier.isSvipPlus) {
        const QString count = QString::number(tier.rightCount);
        m_offer = tier.isSvip ? QStringList{"升级", kMarkSlot, "可尊享每月", count, "次AI课件提取特权"}
                              : QStringList{"也可升级", kMarkSlot, "尊享每月", count, "次AI课件提取特权"};
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        QString text;
        // Joins neighbouring parts into one label, since separate labels would be set apart by the
        // row's spacing of 2. The parts after the mark, such as "尊享每月", "50" and the closing
        // words, become a single label.
        const auto flush = [&] {
            if (text.isEmpty()) return;
            line->addWidget(pixelTextLabel(text, 12, 400, QColor(255, 255, 255, 153), row));
            text.clear();
        };
        for (const QString& part : m_offer) {
            if (part == kMarkSlot) {
                // The text gathered so far must enter the row before the mark to keep the reading
                // order.
                flush();
                m_mark = buildMemberMark(tier.isSvip, row);
                line->addWidget(m_mark);
            } else {
                text += part;
            }
        }
        // The text after the mark has no later slot to trigger it, so it is added here.
        flush();
        column->addSpacing(8);
        column->addWidget(row, 0, Qt::AlignHCenter);
        // The paying state comes before the tier, so the retry wording is the same for both tiers
        // that have a button.
        const QString buttonText = paying        ? QStringLiteral("已支付并重试")
                                   : tier.isSvip ? QStringLiteral("开通") + "SVIP+" + QStringLiteral("会员")
                                                 : QStringLiteral("开通") + "SVIP" + QStringLiteral("会员");
        m_button = buildPayButton(tier.isSvip, buttonText, this);
        connect(m_button, &PayButton::clicked, this, [this] { pay(); });
        column->addSpacing(24);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

QString CoursePayGuide::title() const {
    return m_title->text();
}

void CoursePayGuide::pay() {
    // m_paying is set in the constructor and not changed afterwards, so the action matches the
    // button's wording; a new paying state needs a new guide.
    if (m_paying) {
        toolkit::detach(store().dispatch(submitCourse()));
    } else {
        toolkit::detach(store().dispatch(coursePayAndShowPayingPanel()));
    }
    courseStatClick("payguide", {{"button_name", m_paying ? 1 : 0}});
}

}  // namespace pelk
