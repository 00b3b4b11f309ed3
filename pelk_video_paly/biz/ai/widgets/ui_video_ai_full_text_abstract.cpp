/*
 * Feeds the abstract task from the store into a card, with a copy button in the header that shows
 * once the task has succeeded. Data comes in through `build`; the card's own expand toggle comes
 * back through `onExpand`, which reports it and has the section measured again.
 */
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text_abstract.h"

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_abstract_card.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

UIVideoAIFullTextAbstract::UIVideoAIFullTextAbstract(QWidget* parent)
    : AiSectionBody(parent),
      m_copy(new AiTextButton(QStringLiteral("复制"))),
      m_card(new AiAbstractCard([this](bool expanded) { onExpand(expanded); })) {
    setHeader(new AiSectionHeader(new UIVideoAITaskTitleBar(
        QStringLiteral("assets/images/video_player/ai_summary_all.png"), QStringLiteral("全文摘要"))));
    setBox(new AiSectionBox(m_card, this));
    header()->addAction(m_copy);
    connect(m_copy, &AiTextButton::clicked, this, [this] {
        copySectionText(this, AISummaryStat::clickAbstractCopy(), [this]() -> std::string {
            return m_vm && m_vm->task ? m_vm->task->data.paragraph_summary : std::string();
        });
    });
    m_connector.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmFullTextAbstract; },
        [this](const std::optional<VMFullTextAbstract>& vm) { build(vm); });
}

// Without a task the card's text is cleared, so an earlier abstract does not linger, and the box
// receives null.
void UIVideoAIFullTextAbstract::build(const std::optional<VMFullTextAbstract>& vm) {
    m_vm = vm;
    const auto task = vm ? vm->task : nullptr;
    m_copy->setVisible(task && task->taskStatus == AITaskStatus::success);
    m_card->setText(task ? QString::fromStdString(task->data.paragraph_summary) : QString());
    box()->setTask(std::shared_ptr<const AITask>(task));
}

// The flag is the card's new state, so true is reported as "unfold".
void UIVideoAIFullTextAbstract::onExpand(bool expanded) {
    auto args = videoManager().statBizArgs();
    args["click_pos"] = expanded ? "unfold" : "fold";
    videoStat().report(AISummaryStat::clickAbstractMore(), args);
    m_expanded = expanded;
    // Size changes are passed from the inside out: the card, then the box around it, then this
    // section's own layout, which would otherwise keep the old height.
    m_card->updateGeometry();
    box()->updateGeometry();
    relayout();
}

}  // namespace pelk
