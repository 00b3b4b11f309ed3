#pragma once

#include <functional>
#include <optional>
#include <set>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_body.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class AiChapterList;
class AiMindMapCard;
class AiSectionBox;
class AiSectionSummaryTab;
class AiTextButton;

// The chapters and mind-map section of the AI summary tab: its sticky header with the
// tabs "分段总结" and "思维导图" (and, on the chapters, the copy and fold buttons) and
// its body, the chapter list or the mind-map card, each following its own task. This
// widget is the body; the tab places `header()` above it.
class UIVideoAISectionSummary : public AiSectionBody {
    Q_OBJECT
public:
    enum class Tab { chapters, mindMap };
    // (folded, tab changed): the page brings the section into view.
    using OnChange = std::function<void(bool folded, bool tabChanged)>;

    explicit UIVideoAISectionSummary(OnChange onChange = {}, QWidget* parent = nullptr);

    AiSectionSummaryTab* tabRow() const { return m_tabs; }
    AiTextButton* copyButton() const { return m_copy; }
    AiTextButton* foldButton() const { return m_fold; }
    AiChapterList* chapterList() const { return m_list; }
    AiMindMapCard* mindMapCard() const { return m_card; }
    AiSectionBox* chaptersBox() const { return m_chaptersBox; }
    AiSectionBox* mindMapBox() const { return m_mindBox; }

    Tab currentTab() const { return m_currentTab; }
    bool folded() const { return m_folded; }
    const std::set<int>& expandedChapters() const { return m_expandedChapters; }
    // The text the copy button puts on the clipboard.
    std::string copyText() const;

    void selectTab(Tab tab);

private:
    void build(const std::optional<VMSectionSummary>& vm);
    void rebuild();
    void toggleFold();
    void onTileChange(bool folded, int index);
    AiSectionBox* currentBox() const;

    OnChange m_onChange;
    AiSectionSummaryTab* m_tabs;
    AiTextButton* m_copy;
    AiTextButton* m_fold;
    AiChapterList* m_list;
    AiMindMapCard* m_card;
    AiSectionBox* m_chaptersBox;
    AiSectionBox* m_mindBox;
    std::optional<VMSectionSummary> m_vm;
    Tab m_currentTab = Tab::chapters;
    bool m_folded = true;
    std::set<int> m_expandedChapters;
    toolkit::StoreConnector<std::optional<VMSectionSummary>> m_connector{this};
};

}  // namespace pelk
