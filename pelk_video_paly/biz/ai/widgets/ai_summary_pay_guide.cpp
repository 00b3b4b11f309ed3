/*
 * Shows that the summary allowance is used up and, for tiers that can still upgrade, a line of
 * offer texts with a purchase button. The view model is copied at construction and fixes the
 * title, the offer and the button's text. The same flag that words the button also decides what a
 * click does: submit again in the paying form, or else start the purchase. Either way the click is
 * reported afterwards.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_summary_pay_guide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/ai/widgets/member_mark.h"
#include "pelk_video_paly/biz/ai/widgets/pay_button.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {

const QColor kGold(0xF5, 0xC7, 0x7E);

QLabel* guideText(const QString& text, int pixels, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(pixelTextFont(pixels));
    // The colour is written with its alpha first, so white at alpha 204 becomes "#ccffffff" in the
    // style sheet.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when a tier is added. The zvip case leaves the switch for the monthly text below.
QString titleOf(AiSummaryPayGuide::Tier tier) {
    switch (tier) {
        case AiSummaryPayGuide::Tier::none:
            return QStringLiteral("今日限免次数已用完，请明天再试");
        case AiSummaryPayGuide::Tier::svip:
            return QStringLiteral("总结生成次数已达上限");
        case AiSummaryPayGuide::Tier::zvip:
            break;
    }
    return QStringLiteral("本月总结生成次数已达上限");
}

}  // namespace

AiSummaryPayGuide::AiSummaryPayGuide(const VM& vm, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_title(guideText(titleOf(vm.tier), 14, QColor(255, 255, 255, 204), this)) {
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(new ImageWidget(QString::fromLatin1(kPicture), 144, 144, std::nullopt, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_title);
    // For zvip the whole block is skipped: m_offer, m_mark and m_button stay null, and callers
    // have to expect that.
    if (vm.tier != Tier::zvip) {
        // From here on there are two cases, svip and none. Each one is offered the tier above it,
        // so an svip user sees the zvip count and a user without a tier the svip count.
        const bool isSVip = vm.tier == Tier::svip;
        m_offer = new QWidget(this);
        auto* row = new QHBoxLayout(m_offer);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addStretch();
        const QColor dim(255, 255, 255, 153);
        row->addWidget(
            guideText(isSVip ? QStringLiteral("升级") : QStringLiteral("也可升级"), 12, dim, m_offer));
        m_mark = buildMemberMark(isSVip, m_offer);
        row->addWidget(m_mark);
        row->addWidget(
            guideText(isSVip ? QStringLiteral("可尊享每月") : QStringLiteral("尊享每月"), 12, dim, m_offer));
        // With the default counts this shows 1000 to an svip user and 200 to a user without a
        // tier.
        row->addWidget(guideText(QString::number(isSVip ? vm.zvipCount : vm.svipCount), 12, kGold, m_offer));
        row->addWidget(guideText(QStringLiteral("次AI总结生成服务"), 12, dim, m_offer));
        row->addStretch();
        column->addSpacing(8);
        column->addWidget(m_offer);
        // The paying form comes before the tier: its text is the same for both.
        const QString text =
            vm.paying ? QStringLiteral("已支付并重试")
                      : (isSVip ? QStringLiteral("开通SVIP+会员") : QStringLiteral("开通SVIP会员"));
        m_button = buildPayButton(isSVip, text, this);
        column->addSpacing(24);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
        connect(m_button, &PayButton::clicked, this, [this] { pay(); });
    }
    column->addStretch();
}

QString AiSummaryPayGuide::title() const {
    return m_title->text();
}

QStringList AiSummaryPayGuide::offerTexts() const {
    QStringList texts;
    if (!m_offer) return texts;
    // The labels were created in the order they were added to the row, and child order follows
    // creation, so the texts come out left to right. Looking at direct children alone keeps out
    // any label nested deeper.
    for (auto* label : m_offer->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) texts << label->text();
    return texts;
}

void AiSummaryPayGuide::pay() {
    // Reported as 1 for the paying form and 0 for a purchase; it is taken before the dispatches
    // below.
    const int buttonName = m_vm.paying ? 1 : 0;
    if (m_vm.paying) {
        // The user says the payment went through: ask again.
        toolkit::detach(store().dispatch(SubmitDocAction{}));
    } else {
        // The page is put into its paying state before the purchase is started, and the purchase
        // itself is not waited for.
        store().dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::paying});
        toolkit::detach(store().dispatch(buyAISummaryService()));
    }
    auto args = videoManager().statBizArgs();
    args["button_name"] = buttonName;
    videoStat().report(AISummaryStat::clickPayguide(), args);
}

}  // namespace pelk
