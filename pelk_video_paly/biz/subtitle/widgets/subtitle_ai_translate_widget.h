#pragma once

#include <string>
#include <vector>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/biz/subtitle/widgets/sub_panel_container.h"

namespace pelk {

class SubtitleRow;

// What the rows of the AI subtitle level ask of the pop-up that hosts them.
class SubtitleAIPanelObserver {
public:
    virtual ~SubtitleAIPanelObserver() = default;
    virtual void onSubtitleSettingsClicked() = 0;
    virtual void onReselectDefaultClicked() = 0;
    virtual void onReselectTranslateClicked() = 0;
    virtual void onAISubtitleRecommendLangClicked(const std::string& code, bool translate) = 0;
    virtual void onAISubtitleItemClicked(const AISubtitleItemPtr& item) = 0;
    virtual void onAiSubtitleBackClicked() = 0;
    virtual void handleCloseEntryClicked() = 0;
};

// The AI subtitle level of the subtitle pop-up: the subtitle in the video's language
// and its translation (or proposals for both), then the entries to pick other
// languages, the settings and closing the subtitle. It holds no state; the pop-up
// builds it again from each new subtitle slice.
class SubtitleAITranslateWidget : public SubPanelContainer {
    Q_OBJECT
public:
    static constexpr int kWidth = 228;
    static constexpr int kPadding = 6;
    static constexpr int kRowWidth = 216;

    SubtitleAITranslateWidget(SubtitleAIPanelObserver& owner, const VideoSubtitleState& slice);

    // The rows shown, top to bottom.
    const std::vector<SubtitleRow*>& rows() const { return m_rows; }
    // The texts of the rows, for a reader of the level.
    std::vector<QString> rowTexts() const;

private:
    SubtitleAITranslateWidget(SubtitleAIPanelObserver& owner, const VideoSubtitleState& slice, QWidget* body);
    void addRow(SubtitleRow* row);

    QWidget* m_body;
    std::vector<SubtitleRow*> m_rows;
};

}  // namespace pelk
