#pragma once

#include <optional>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_body.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class AiAbstractCard;
class AiTextButton;

// The abstract section of the AI summary tab: its sticky header ("全文摘要" with the copy
// button) and its body, the abstract's card, which follows the abstract task. This
// widget is the body; the tab places `header()` above it as the section's header row.
class UIVideoAIFullTextAbstract : public AiSectionBody {
    Q_OBJECT
public:
    explicit UIVideoAIFullTextAbstract(QWidget* parent = nullptr);
    AiAbstractCard* card() const { return m_card; }
    AiTextButton* copyButton() const { return m_copy; }
    bool expanded() const { return m_expanded; }

private:
    void build(const std::optional<VMFullTextAbstract>& vm);
    void onExpand(bool expanded);

    AiTextButton* m_copy;
    AiAbstractCard* m_card;
    std::optional<VMFullTextAbstract> m_vm;
    bool m_expanded = false;
    toolkit::StoreConnector<std::optional<VMFullTextAbstract>> m_connector{this};
};

}  // namespace pelk
