/*
 * Builds the centred column that offers to generate a summary and handles the click on its button.
 * The constructor decides from its two flags whether the agreement row and the free badge appear.
 * A click either starts the submission or asks for the agreement first, and in both cases it is
 * reported with the state it was made in.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_summary_introduction.h"

#include <QLabel>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_primary_button.h"
#include "pelk_video_paly/biz/ai/widgets/ai_protocol_row.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {

QLabel* centredText(const QString& text, const QFont& font, const QString& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return label;
}

}  // namespace

AiSummaryIntroduction::AiSummaryIntroduction(bool isGrant, bool isFreeLimit, QWidget* parent)
    : QWidget(parent),
      m_isGrant(isGrant),
      m_generate(new AiPrimaryButton(QStringLiteral("立即生成"), {kButtonWidth, kButtonHeight}, 16, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(
        centredText(QStringLiteral("视频智能总结"), pixelTextFont(18, 600), QStringLiteral("white"), this));
    column->addSpacing(8);
    // Two lines at most, as the text's own break gives them.
    auto* what = centredText(QStringLiteral("可为你生成视频全文摘要、\n分段总结、文稿原文"),
                             pixelTextFont(13), QStringLiteral("rgba(255,255,255,153)"), this);
    // Caps the label at two line heights plus 2 px of slack; with a line spacing of 18 px that is
    // 38 px.
    what->setMaximumHeight(what->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(what);
    column->addSpacing(20);
    column->addWidget(new ImageWidget(QString::fromLatin1(kPicture), 228, 198, std::nullopt, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(20);
    // With the agreement already granted the row is not created and m_protocol stays null.
    if (!isGrant) {
        m_protocol = new AiProtocolRow(this);
        column->addWidget(m_protocol);
        column->addSpacing(12);
    }
    if (isFreeLimit) m_generate->setCornerBadge(QString::fromLatin1(kFreeBadge));
    column->addWidget(m_generate, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(centredText(QStringLiteral("系统要求：Win10及以上，MacOS12及以上"), pixelTextFont(12),
                                  QStringLiteral("rgba(255,255,255,102)"), this));
    column->addStretch();
    connect(m_generate, &AiPrimaryButton::clicked, this, [this] { generate(); });
}

void AiSummaryIntroduction::generate() {
    // State 0 means granted before this screen was built, 1 means agreed in the shared UI state,
    // and 2 means neither. Only 2 holds the submission back.
    int state = 0;
    // The agreement is read at the moment of the click, so ticking it after the screen was built
    // counts.
    if (!m_isGrant) state = UiState::instance().isAiProtocolAgreed.value() ? 1 : 2;
    if (state == 2) {
        Toast::showText("请先阅读并同意《Pelk网盘AI服务协议》");
    } else {
        // The submission is started without waiting for its result, so the report below does not
        // depend on how it ends.
        toolkit::detach(store().dispatch(SubmitDocAction{}));
    }
    auto args = videoManager().statBizArgs();
    // Blocked clicks are reported too, with state 2, which tells them apart from those that
    // submitted.
    args["state"] = state;
    videoStat().report(AISummaryStat::clickGeneration(), args);
}

}  // namespace pelk
