/*
 * Builds the title bars and keeps them in step with the store. A connector reduces the store to
 * the title and an initialised flag; onRebuild writes the title and leaves visibility to
 * refreshBox. The full bar reuses the mini bar's content, adds a back button to its row and
 * extends refreshBox for it.
 */
#include "vell_video_plugin/component/bars/vell_top_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// A desktop window has no safe-area insets.
constexpr int kTopInset = 0;

// Cuts the title with an ellipsis to the width it is given.
class TitleLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setFullText(const QString& text) {
        m_full = text;
        fit();
    }
    // A minimum width of 0 lets the layout make the label narrower than its text; QLabel's own
    // hint would hold it at the text's width.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    // The label's own text may already be cut, so the ellipsis is always worked out from m_full;
    // widening the label brings the letters back.
    void fit() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }
    QString m_full;
};

}  // namespace

QWidget* VELLMiniTopBar::buildContent() {
    auto* area = new QWidget();
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    m_box = new QWidget(area);
    m_box->setFixedHeight(50);
    column->addWidget(m_box);
    column->addStretch();
    m_row = new QHBoxLayout(m_box);
    m_row->setContentsMargins(10, 0, 10, 0);
    auto* title = new TitleLabel(m_box);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet("color: white; font-size: 17px;");
    m_title = title;
    m_row->addWidget(m_title, 1);
    return area;
}

void VELLMiniTopBar::onRegisterEvent() {
    if (!controller) return;
    m_model.connect(
        controller->store(),
        [](const PlayerStoreState& s) {
            // A missing source or title becomes an empty string, and a missing player value counts
            // as not initialised.
            return Model{s.videoSource && s.videoSource->title ? *s.videoSource->title : std::string(),
                         s.playerValue && s.playerValue->initialized()};
        },
        [this](const Model&) { onRebuild(); });
}

void VELLMiniTopBar::onRebuild() {
    // Nothing can be filled in before the content is built and the connector has delivered its
    // first model.
    if (!m_box || m_model.buildCount() == 0) return;
    // buildContent puts a TitleLabel into m_title, and this downcast relies on it.
    static_cast<TitleLabel*>(m_title.data())->setFullText(QString::fromStdString(m_model.viewModel().title));
    refreshBox(m_model.viewModel().initialised);
}

void VELLMiniTopBar::refreshBox(bool initialised) {
    m_title->setVisible(initialised);
}

QWidget* VELLFullTopBar::buildContent() {
    auto* area = VELLMiniTopBar::buildContent();
    m_back = new KitIconButton("assets/images/arrowback.svg", 32, m_box);
    m_back->onTap = [this] {
        if (auto* engine = controller ? controller->controller() : nullptr) engine->exitFullScreen();
    };
    row()->setContentsMargins(10, 0, 0, 0);
    // The 1 px gap goes to index 0 and the button to index 1, which moves the title to index 2.
    row()->insertSpacing(0, 1);
    row()->insertWidget(1, m_back);
    return area;
}

void VELLFullTopBar::refreshBox(bool initialised) {
    // The base version handles the title; the button and the margins are added here.
    VELLMiniTopBar::refreshBox(initialised);
    m_back->setVisible(initialised);
    auto* engine = controller ? controller->controller() : nullptr;
    const auto& size = engine ? engine->value().size : std::nullopt;
    // An unknown picture size counts as not portrait.
    const bool portrait = size && size->height > size->width;
    row()->setContentsMargins(10, portrait ? kTopInset : 0, 0, 0);
}

}  // namespace vell
