/*
 * Lays out the slider above a row of controls and keeps both in step with the player. refreshBar
 * first lets the duration decide whether the parts show, then sizes the column by the picture's
 * orientation, and finally passes the duration to refreshProgress. Duration and picture size are
 * read from the engine, the playing state from the store.
 */
#include "vell_video_plugin/component/bars/vell_full_bottom_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "vell_video_plugin/component/bars/play_pause.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// A desktop window has no safe-area insets.
constexpr int kBottomInset = 0;

}  // namespace

QWidget* VELLFullBottomBar::buildContent() {
    auto* area = new QWidget();
    auto* outer = new QVBoxLayout(area);
    outer->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare height and pushes the column to the bottom edge.
    outer->addStretch();
    m_column = new QWidget(area);
    outer->addWidget(m_column);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(16, 0, 16, 0);
    m_columnLayout->setSpacing(0);
    // Creates m_time and the slider slot, so it has to run before either is placed below.
    makeProgressParts(m_column, 8);
    sliderSlot()->setFixedHeight(16);
    m_columnLayout->addWidget(sliderSlot());

    auto* operation = new QWidget(m_column);
    operation->setFixedHeight(50);
    auto* row = new QHBoxLayout(operation);
    row->setContentsMargins(0, 0, 0, 0);
    m_play = new KitIconButton("assets/images/playFilled.svg", 32, operation);
    m_play->onTap = [this] {
        const auto& value = controller ? controller->store().state().playerValue : std::nullopt;
        togglePlayPause(player(), value && value->isPlaying);
    };
    row->addWidget(m_play);
    // The time text was made as a child of the column. Moved into the operation row, it is shown
    // and hidden with that row.
    m_time->setParent(operation);
    m_time->setStyleSheet("color: rgba(255,255,255,0.8); font-size: 14px;");
    row->addWidget(m_time);
    row->addStretch();
    m_exit = new KitIconButton("assets/images/smallScreen.svg", 32, operation);
    m_exit->onTap = [this] {
        if (auto* engine = player()) engine->exitFullScreen();
    };
    row->addWidget(m_exit);
    m_columnLayout->addWidget(operation);
    return area;
}

std::optional<Duration> VELLFullBottomBar::duration() const {
    auto* engine = player();
    return engine ? engine->value().duration : std::nullopt;
}

void VELLFullBottomBar::refreshBar() {
    if (!m_column) return;
    const auto d = duration();
    // Direct children are the slider slot and the operation row; what lies inside them follows its
    // parent.
    for (auto* part : m_column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        part->setVisible(d.has_value());
    if (!d) {
        m_columnLayout->setContentsMargins(16, 0, 16, 0);
        m_column->setFixedHeight(50);
        return;
    }
    // duration() gives a value only when there is an engine, and so a controller; past the check
    // above neither is tested again.
    const auto& size = player()->value().size;
    const bool portrait = size && size->width < size->height;
    m_columnLayout->setContentsMargins(16, 0, 16, portrait ? kBottomInset + 16 : 0);
    // 66 is the 16 px slider slot plus the 50 px row. A portrait picture adds the bottom margin of
    // 16, which makes 82.
    m_column->setFixedHeight(66 + (portrait ? kBottomInset + 16 : 0));
    const auto& value = controller->store().state().playerValue;
    m_play->setAsset(value && value->isPlaying ? "assets/images/stopFilled.svg"
                                               : "assets/images/playFilled.svg");
    refreshProgress(*d);
}

}  // namespace vell
