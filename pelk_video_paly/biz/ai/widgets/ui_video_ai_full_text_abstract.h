#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class AiAbstractCard;
class AiSectionBox;
class AiSectionHeader;
class AiTextButton;

// The abstract section of the AI summary tab: its sticky header ("全文摘要" with the copy
// button) and its body, the abstract's card, which follows the abstract task. This
// widget is the body; the tab places `header()` above it as the section's header row.
class UIVideoAIFullTextAbstract : public QWidget {
    Q_OBJECT
public:
    explicit UIVideoAIFullTextAbstract(QWidget* parent = nullptr);
    ~UIVideoAIFullTextAbstract() override;

    AiSectionHeader* header() const { return m_header; }
    AiSectionBox* box() const { return m_box; }
    AiAbstractCard* card() const { return m_card; }
    AiTextButton* copyButton() const { return m_copy; }
    bool expanded() const { return m_expanded; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

Q_SIGNALS:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const std::optional<VMFullTextAbstract>& vm);
    void onExpand(bool expanded);

    QPointer<AiSectionHeader> m_header;
    AiTextButton* m_copy;
    AiAbstractCard* m_card;
    AiSectionBox* m_box;
    std::optional<VMFullTextAbstract> m_vm;
    bool m_expanded = false;
    toolkit::StoreConnector<std::optional<VMFullTextAbstract>> m_connector;
};

}  // namespace pelk
