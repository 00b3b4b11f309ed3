/*
 * Switches one section between a chapter list and a mind map, each in its own box, under a shared
 * header. The latest view model, the current tab, the overall fold flag and the set of singly
 * opened chapters are the state, and `rebuild` derives the whole view from them. Store updates,
 * tab changes and the fold button change that state and then call `rebuild`. A fold of one tile is
 * just recorded, as the tile has already changed itself.
 */
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_section_summary.h"

#include <QPainter>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_chapter_list.h"
#include "pelk_video_paly/biz/ai/widgets/ai_mind_map_card.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_summary_tab.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/time_util.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {

// "展开" / "收起" with the arrow, looking like the copy button beside it.
class AiFoldButton : public AiTextButton {
public:
    static constexpr int kArrow = 12;

    explicit AiFoldButton(QWidget* parent = nullptr) : AiTextButton(QStringLiteral("展开"), parent) {
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override {
        const QSize text = AiTextButton::sizeHint();
        // Room for the arrow and the 2 pixels before it, added to the plain button's width.
        return {text.width() + kArrow + 2, text.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 20));
            painter.drawRoundedRect(rect(), 4, 4);
        }
        const QColor color = isHovered() ? QColor(Qt::white) : QColor(255, 255, 255, 153);
        painter.setPen(color);
        const QRect textRect(8, 0, fontMetrics().horizontalAdvance(text()), height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
        // Puts the origin at the arrow's centre so it can turn in place. For text 28 wide starting
        // at 8, the rectangle's right edge is 35, the centre is 43 and the arrow spans 37 to 49.
        painter.translate(textRect.right() + 2 + kArrow / 2.0, height() / 2.0);
        // The label doubles as the state here, so this string must match the one set in `rebuild`.
        if (text() == QStringLiteral("收起")) painter.rotate(180);
        toolkit::IconCache::instance().paint(
            painter, QRectF(-kArrow / 2.0, -kArrow / 2.0, kArrow, kArrow),
            assetResource(QStringLiteral("assets/images/video_player/ai_summary_expand_arrow.svg")), color);
    }
};

}  // namespace

UIVideoAISectionSummary::UIVideoAISectionSummary(OnChange onChange, QWidget* parent)
    : AiSectionBody(parent),
      m_onChange(std::move(onChange)),
      m_tabs(new AiSectionSummaryTab(
          [this](int index) { selectTab(index == 0 ? Tab::chapters : Tab::mindMap); })),
      m_copy(new AiTextButton(QStringLiteral("复制"))),
      m_fold(new AiFoldButton),
      m_list(new AiChapterList([this](bool folded, int index) { onTileChange(folded, index); })),
      m_card(new AiMindMapCard),
      m_chaptersBox(new AiSectionBox(m_list, this)),
      m_mindBox(new AiSectionBox(m_card, this)) {
    setHeader(new AiSectionHeader(m_tabs));
    header()->addAction(m_copy);
    header()->addAction(m_fold);
    m_mindBox->hide();
    connect(m_copy, &AiTextButton::clicked, this, [this] {
        copySectionText(this, AISummaryStat::clickSectionCopy(), [this] { return copyText(); });
    });
    connect(m_fold, &AiTextButton::clicked, this, [this] { toggleFold(); });
    follow(m_mindBox);
    setBox(m_chaptersBox);
    m_connector.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmSectionSummary; },
        [this](const std::optional<VMSectionSummary>& vm) { build(vm); });
}

void UIVideoAISectionSummary::build(const std::optional<VMSectionSummary>& vm) {
    m_vm = vm;
    rebuild();
}

// Safe to repeat at any moment, as it reads just the stored state. Copy and fold belong to the
// chapter list, so they need both that tab and a successful task.
void UIVideoAISectionSummary::rebuild() {
    const auto chapters = m_vm ? m_vm->model : nullptr;
    const auto mind = m_vm ? m_vm->mind : nullptr;
    const bool onChapters = m_currentTab == Tab::chapters;
    const bool done = chapters && chapters->taskStatus == AITaskStatus::success;
    m_tabs->setCurrent(onChapters ? 0 : 1);
    m_copy->setVisible(onChapters && done);
    m_fold->setVisible(onChapters && done);
    // The label names what a click will do, so a folded list offers "展开".
    m_fold->setText(m_folded ? QStringLiteral("展开") : QStringLiteral("收起"));
    m_list->setChapters(chapters, m_folded, m_expandedChapters);
    m_chaptersBox->setVisible(onChapters);
    m_mindBox->setVisible(!onChapters);
    m_chaptersBox->setTask(chapters);
    // The mind map's body is built only while its tab shows; each build is a showing.
    if (!onChapters) {
        m_card->setMind(mind);
        m_mindBox->setTask(std::shared_ptr<const AITask>(mind));
    }
    // The section's active box has to follow the tab before the layout runs, or the height would
    // come from the hidden one.
    setBox(currentBox());
    relayout();
}

void UIVideoAISectionSummary::selectTab(Tab tab) {
    // The callback runs before the tab changes, with true marking a tab switch; `toggleFold` calls
    // it after its rebuild, with false.
    if (m_onChange) m_onChange(m_folded, true);
    m_currentTab = tab;
    rebuild();
}

void UIVideoAISectionSummary::toggleFold() {
    m_folded = !m_folded;
    // Folding everything also forgets the chapters opened one by one, so the rebuild does not hand
    // them to the list as still open.
    if (m_folded) m_expandedChapters.clear();
    auto args = videoManager().statBizArgs();
    args["click_pos"] = m_folded ? "fold" : "unfold";
    videoStat().report(AISummaryStat::clickSectionMore(), args);
    rebuild();
    if (m_onChange) m_onChange(m_folded, false);
}

// Keeps the set in step with the tiles without a rebuild. The next `rebuild`, such as one from a
// store update, passes the set to the list along with the overall flag.
void UIVideoAISectionSummary::onTileChange(bool folded, int index) {
    if (folded) {
        m_expandedChapters.erase(index);
    } else {
        m_expandedChapters.insert(index);
    }
}

// Each chapter gives two lines: its start and headline joined by " - ", then its summary. A start
// of 83500 is formatted from 83 seconds. Without a view model or chapter task the text is empty.
std::string UIVideoAISectionSummary::copyText() const {
    std::string text;
    if (!m_vm || !m_vm->model) return text;
    for (const auto& chapter : m_vm->model->data)
        text += hms(chapter.start / 1000) + " - " + chapter.headline + "\n" + chapter.summary + "\n";
    return text;
}

AiSectionBox* UIVideoAISectionSummary::currentBox() const {
    return m_currentTab == Tab::chapters ? m_chaptersBox : m_mindBox;
}

}  // namespace pelk
