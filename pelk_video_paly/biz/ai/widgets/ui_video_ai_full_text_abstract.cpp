#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text_abstract.h"

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_abstract_card.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {
constexpr int kAbstractSideMargin = 16;
}

UIVideoAIFullTextAbstract::UIVideoAIFullTextAbstract(QWidget* parent)
    : QWidget(parent),
      m_header(new AiSectionHeader(new UIVideoAITaskTitleBar(
          QStringLiteral("assets/images/video_player/ai_summary_all.png"), QStringLiteral("全文摘要")))),
      m_copy(new AiTextButton(QStringLiteral("复制"))),
      m_card(new AiAbstractCard([this](bool expanded) { onExpand(expanded); })),
      m_box(new AiSectionBox(m_card, this)) {
    m_header->addAction(m_copy);
    connect(m_copy, &AiTextButton::clicked, this, [this] {
        copySectionText(this, AISummaryStat::clickAbstractCopy(), [this]() -> std::string {
            return m_vm && m_vm->task ? m_vm->task->data.paragraph_summary : std::string();
        });
    });
    connect(m_box, &AiSectionBox::heightChanged, this, [this] {
        updateGeometry();
        Q_EMIT heightChanged();
    });
    m_connector.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmFullTextAbstract; },
        [this](const std::optional<VMFullTextAbstract>& vm) { build(vm); });
}

UIVideoAIFullTextAbstract::~UIVideoAIFullTextAbstract() {
    // A header the tab never took goes with its section.
    if (m_header && !m_header->parent()) delete m_header;
}

void UIVideoAIFullTextAbstract::build(const std::optional<VMFullTextAbstract>& vm) {
    m_vm = vm;
    const auto task = vm ? vm->task : nullptr;
    m_copy->setVisible(task && task->taskStatus == AITaskStatus::success);
    m_card->setText(task ? QString::fromStdString(task->data.paragraph_summary) : QString());
    m_box->setTask(std::shared_ptr<const AITask>(task));
}

void UIVideoAIFullTextAbstract::onExpand(bool expanded) {
    auto args = videoManager().statBizArgs();
    args["click_pos"] = expanded ? "unfold" : "fold";
    videoStat().report(AISummaryStat::clickAbstractMore(), args);
    m_expanded = expanded;
    m_card->updateGeometry();
    m_box->updateGeometry();
    resizeEvent(nullptr);
    Q_EMIT heightChanged();
}

int UIVideoAIFullTextAbstract::heightForWidth(int width) const {
    return m_box->heightForWidth(width - 2 * kAbstractSideMargin);
}

void UIVideoAIFullTextAbstract::resizeEvent(QResizeEvent* event) {
    if (event) QWidget::resizeEvent(event);
    const int w = width() - 2 * kAbstractSideMargin;
    m_box->setGeometry(kAbstractSideMargin, 0, w, m_box->heightForWidth(w));
}

}  // namespace pelk
