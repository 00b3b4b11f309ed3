#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_body.h"
#include "toolkit/store/store_connector.h"

namespace toolkit {
class VirtualList;
}

namespace pelk {

class AiTextButton;
class DocPanel;
class Popover;

// The transcript section of the AI summary tab: its sticky header ("文稿原文" with the
// copy button and the export menu) and its body, the transcript panel with a divider
// below, following the transcript task. This widget is the body; the tab places
// `header()` above it and hands each change of the header's pinned state and section
// start to `setHeaderState`, which the transcript panel needs to follow playback.
class UIVideoAIFullText : public AiSectionBody {
    Q_OBJECT
public:
    static constexpr double kExportRightOffset = 0.0;
    static constexpr double kExportBottomOffset = -160.0;

    // `onPin` hears the header's state; by default it goes to the panel's `setIsPin`.
    explicit UIVideoAIFullText(toolkit::VirtualList* scroll, std::function<void(bool, double)> onPin = {},
                               QWidget* parent = nullptr);
    ~UIVideoAIFullText() override;

    void setHeaderState(bool pinned, double sectionStart);

    DocPanel* panel() const { return m_panel; }
    AiTextButton* copyButton() const { return m_copy; }
    AiTextButton* exportButton() const { return m_export; }
    Popover* exportPopover() const { return m_popover; }

private:
    void build(const std::optional<VMFullText>& vm);

    AiTextButton* m_copy;
    AiTextButton* m_export;
    Popover* m_popover;
    DocPanel* m_panel;
    std::function<void(bool, double)> m_onPin;
    std::optional<VMFullText> m_vm;
    toolkit::StoreConnector<std::optional<VMFullText>> m_connector{this};
};

}  // namespace pelk
