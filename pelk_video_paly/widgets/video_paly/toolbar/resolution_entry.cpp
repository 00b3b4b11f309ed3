/*
 * Shows the current clarity's label and opens a list of clarities in a popover. Each change of the
 * store's video slice runs rebuild(), which computes the label; an empty label is the absent
 * state, and size, pointer handling and painting all follow from it.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_entry.h"

#include <QPainter>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_list.h"

namespace pelk {
namespace {

constexpr double kResolutionOffset = -30;
constexpr double kResolutionGap = 40;

}  // namespace

ResolutionEntry::ResolutionEntry(QWidget* parent)
    : QWidget(parent),
      m_popover(new Popover(
          this, kResolutionOffset, kResolutionGap, [] { return new ResolutionList; },
          Qt::AlignBottom | Qt::AlignHCenter)) {
    setCursor(Qt::PointingHandCursor);
    // Entering holds the idle state and leaving reports an event to it, so the two callbacks
    // belong together.
    m_popover->onEnter([] { useIdle().holdOn(); });
    m_popover->onExit([] { useIdle().onEvent(); });
    m_store.connect(
        store(), [](const AppState& state) { return state.video; },
        [this](const VideoState& video) { rebuild(video); });
}

QSize ResolutionEntry::sizeHint() const {
    return isAbsent() ? QSize(0, 0) : QSize(kWidth, kHeight);
}

void ResolutionEntry::rebuild(const VideoState& video) {
    QString label;
    if (video.data && video.data->size() >= 2) {
        std::string key;
        // An index outside the list leaves the key empty instead of reading past the end.
        if (video.defaultIdx >= 0 && static_cast<std::size_t>(video.defaultIdx) < video.data->size())
            key = (*video.data)[static_cast<std::size_t>(video.defaultIdx)].resolution.value_or("");
        // A key that cannot be converted falls back to a general label, so with two or more
        // clarities a failed conversion does not make the control absent.
        label = convertResolutions(QString::fromStdString(key)).value_or(QString::fromUtf8("画质"));
    }
    // Stored first, because isAbsent() and sizeHint() below both read m_label.
    m_label = label;
    // Absent, it takes no width and no pointer; the bar places its row again.
    setAttribute(Qt::WA_TransparentForMouseEvents, isAbsent());
    setFixedSize(sizeHint());
    m_popover->applyVisible(false);
    update();
}

void ResolutionEntry::paintEvent(QPaintEvent*) {
    if (isAbsent()) return;
    QPainter painter(this);
    painter.setFont(textFont(13));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, m_label);
}

}  // namespace pelk
