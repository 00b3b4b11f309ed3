/*
 * Connects the transcript task in the store to a section with a header, two action buttons and the
 * transcript panel. Each new view model goes through `build`, which shows the buttons on success
 * and passes the task to the section box. The panel sits in a small wrapper that adds the divider
 * and passes on its height changes. The header's pinned state comes in separately through
 * `setHeaderState`.
 */
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text.h"

#include <QEvent>
#include <QPainter>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/document/ai_doc_export_panel.h"
#include "pelk_video_paly/biz/document/doc_panel.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

namespace {

// The transcript panel with the thin divider that closes the section.
class DocPanelWithDivider : public QWidget {
public:
    // Space kept below the panel: 16 empty pixels and the one pixel line at the very bottom.
    static constexpr int kDividerSpace = 17;

    // The wrapper becomes the panel's parent, so Qt deletes the panel with it; `m_panel` in the
    // section is a plain pointer to the same object.
    explicit DocPanelWithDivider(DocPanel* panel) : m_panel(panel) { panel->setParent(this); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return m_panel->heightForWidth(0) + kDividerSpace; }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    bool event(QEvent* event) override {
        // The panel's height follows its transcript: the section box hears it from here.
        if (event->type() == QEvent::LayoutRequest) {
            // The first call tells the outer layout that the size hint changed. The second fits
            // the panel at once, since no resize comes if the wrapper's own size stays the same;
            // the null event is fine because the handler ignores it.
            updateGeometry();
            resizeEvent(nullptr);
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override {
        m_panel->setGeometry(0, 0, width(), m_panel->heightForWidth(0));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(255, 255, 255, 20));
    }

private:
    DocPanel* m_panel;
};

}  // namespace

UIVideoAIFullText::UIVideoAIFullText(toolkit::VirtualList* scroll, std::function<void(bool, double)> onPin,
                                     QWidget* parent)
    : AiSectionBody(parent),
      m_copy(new AiTextButton(QStringLiteral("复制"))),
      m_export(new AiTextButton(QStringLiteral("导出文稿"))),
      m_panel(new DocPanel(scroll)),
      m_onPin(std::move(onPin)) {
    setHeader(new AiSectionHeader(new UIVideoAITaskTitleBar(
        QStringLiteral("assets/images/video_player/ai_summary_abstract.png"), QStringLiteral("文稿原文"))));
    setBox(new AiSectionBox(new DocPanelWithDivider(m_panel), this));
    header()->addAction(m_copy);
    header()->addAction(m_export);
    // The menu hangs below the button, its right edge on the button's.
    m_popover = new Popover(
        m_export, kExportRightOffset, kExportBottomOffset, [] { return new AiDocExportPanel; },
        Qt::AlignBottom | Qt::AlignHCenter);
    connect(m_copy, &AiTextButton::clicked, this, [this] {
        // The text is read through `m_vm` when it is needed, so it follows the latest task;
        // without a task it is empty.
        copySectionText(this, AISummaryStat::clickAsrCopy(), [this]() -> std::string {
            return m_vm && m_vm->task ? m_vm->task->data.fullText() : std::string();
        });
    });
    // Connected after the header, buttons and box are set up, because `build` uses them.
    m_connector.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmFullText; },
        [this](const std::optional<VMFullText>& vm) { build(vm); });
}

UIVideoAIFullText::~UIVideoAIFullText() = default;

void UIVideoAIFullText::build(const std::optional<VMFullText>& vm) {
    m_vm = vm;
    const auto task = vm ? vm->task : nullptr;
    const bool done = task && task->taskStatus == AITaskStatus::success;
    m_copy->setVisible(done);
    m_export->setVisible(done);
    // A missing view model or task reaches the box as null, with both buttons hidden.
    box()->setTask(std::shared_ptr<const AITask>(task));
}

void UIVideoAIFullText::setHeaderState(bool pinned, double sectionStart) {
    if (header()) header()->setPinned(pinned);
    // A given callback replaces the call to the panel, so its owner must pass the state on if the
    // panel is to hear it.
    if (m_onPin) {
        m_onPin(pinned, sectionStart);
    } else {
        m_panel->setIsPin(pinned, sectionStart);
    }
}

}  // namespace pelk
