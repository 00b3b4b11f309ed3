/*
 * Draws a text control for the button row and opens a popover that lists the video's sound tracks.
 * The store's video slice drives it: rebuild() derives the current index and the absent state,
 * refills a list that already exists and closes the popover. The list is created only when the
 * popover calls buildList(), and both paths fill it through fillList(), which takes the tracks
 * from the store and the highlight from m_currentIndex. A tapped row is handed to the video
 * manager as a track; the tap handler leaves m_currentIndex alone, so the highlight moves only
 * through rebuild().
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/audio_track.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"

namespace pelk {
namespace {

constexpr double kTrackOffset = -44;
constexpr double kTrackGap = 40;
constexpr int kTrackPadding = 6;
constexpr int kTrackBottomPadding = 3;
constexpr double kTrackRadius = 14;
constexpr int kTrackRowWidth = 128;

// Returns a copy, empty when the video has no track data, so callers can loop or take the size
// without a null check.
std::vector<AudioTrackInfo> tracksOf(const VideoState& video) {
    return video.audioTrackData ? video.audioTrackData->audioTrackList : std::vector<AudioTrackInfo>{};
}

// The panel: black at 41 % with 14 px corners around the scrolling rows.
class AudioTrackPanel : public QWidget {
public:
    // The selection box is centred in its row: 3 px above, 32 px of box and 3 px below make the 38
    // px row height. The list starts without a parent; setWidget() below hands it to the scroll
    // area, which then owns it.
    AudioTrackPanel()
        : rows(new ChoiceList(ChoiceListStyle{.rowHeight = AudioTrack::kRowHeight,
                                              .box = QRect(0, 3, kTrackRowWidth, 32),
                                              .selectedHeight = 32,
                                              .selectedOpacity = kLabelItemSelectedOpacity,
                                              .textPixels = 14})),
          scroll(new QScrollArea(this)) {
        setAttribute(Qt::WA_TranslucentBackground);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Viewport and scroll area have to stay transparent, or they would cover the rounded
        // background that paintEvent() draws under them.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setStyleSheet("background: transparent");
        scroll->setWidget(rows);
    }

    // Fits the panel to its rows up to `maxHeight`; a taller list scrolls. Rows 114 px tall under
    // a limit of 304 give a panel of 6 + 114 + 3 = 123 px.
    void setListHeight(int maxHeight) {
        const int height = std::min(rows->height(), maxHeight);
        scroll->setGeometry(kTrackPadding, kTrackPadding, kTrackRowWidth, height);
        setFixedSize(AudioTrack::kPanelWidth, kTrackPadding + height + kTrackBottomPadding);
    }

    ChoiceList* rows;
    QScrollArea* scroll;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kTrackRadius, kTrackRadius);
        painter.fillPath(path, QColor(0, 0, 0, qRound(0.41 * 255)));
    }
};

}  // namespace

AudioTrack::AudioTrack(QWidget* parent)
    : QWidget(parent),
      m_popover(new Popover(
          this, kTrackOffset, kTrackGap, [this] { return buildList(); },
          Qt::AlignBottom | Qt::AlignHCenter)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    m_popover->onContentEnter([this] { handleEnterAudioTrackPanel(); });
    m_popover->onExit([this] {
        useIdle().onEvent();
        rebuild(store().state().video);
    });
    // The whole video slice is selected, so a change in a field unrelated to sound tracks also
    // runs rebuild() and closes the list.
    m_store.connect(
        store(), [](const AppState& state) { return state.video; },
        [this](const VideoState& video) { rebuild(video); }, toolkit::Rebuild::always);
}

QSize AudioTrack::sizeHint() const {
    return m_absent ? QSize(0, 0) : QSize(kWidth, kHeight);
}

// A 400 px window allows 400 - 140 = 260 px of rows; from 444 px on, the 304 px cap applies.
int AudioTrack::listMaxHeight(int windowHeight) {
    return std::min(windowHeight - kListWindowMargin, kListMaxHeight);
}

ChoiceList* AudioTrack::rows() const {
    // The cast of a null content is null too, so one test covers a list that was not built yet.
    auto* panel = dynamic_cast<AudioTrackPanel*>(m_popover->content());
    return panel ? panel->rows : nullptr;
}

void AudioTrack::rebuild(const VideoState& video) {
    const std::size_t count = video.audioTrackData ? video.audioTrackData->audioTrackList.size() : 0;
    // Track data without a current index counts as index 0, while a negative index makes the
    // control absent.
    m_currentIndex = video.audioTrackData ? static_cast<int>(video.audioTrackData->curIndex.value_or(0)) : 0;
    const bool absent = count < 2 || m_currentIndex < 0;
    if (absent != m_absent) {
        m_absent = absent;
        // Absent, it takes no width and no pointer; the bar places its row again.
        setAttribute(Qt::WA_TransparentForMouseEvents, m_absent);
        // sizeHint() reads m_absent, so the flag has to be updated before this call.
        setFixedSize(sizeHint());
    }
    // The refill needs the new m_currentIndex for its highlight, so it comes after the assignment
    // above.
    if (auto* panel = m_popover->content()) fillList(*panel);
    m_popover->applyVisible(false);
    update();
}

// `content` must be a panel made by buildList(), because the cast is unchecked. The window's
// height is read on each fill, so the height limit follows the window size of that moment.
void AudioTrack::fillList(QWidget& content) const {
    auto& panel = static_cast<AudioTrackPanel&>(content);
    std::vector<ChoiceRow> rows;
    for (const AudioTrackInfo& track : tracksOf(store().state().video)) {
        ChoiceRow row;
        row.text = series::formatText(QString::fromStdString(track.displayName()), std::nullopt, kNameWidth);
        // The match is on the track's own index, not on its position in the list; the two may
        // differ.
        row.selected = m_currentIndex >= 0 && track.index == m_currentIndex;
        rows.push_back(row);
    }
    // Rows go in before the height is set, since setListHeight() measures the list.
    panel.rows->setRows(std::move(rows));
    panel.setListHeight(listMaxHeight(window()->height()));
}

QWidget* AudioTrack::buildList() {
    // An absent control gives the popover no content.
    if (m_absent) return nullptr;
    auto* panel = new AudioTrackPanel;
    panel->rows->onTap([this](int row) { handleAudioTrackItemClicked(row); });
    fillList(*panel);
    return panel;
}

// `row` is a position in the list, unlike m_currentIndex. The tracks are read from the store
// again, so the bounds check also covers a list that became shorter after the rows were filled.
void AudioTrack::handleAudioTrackItemClicked(int row) {
    const auto tracks = tracksOf(store().state().video);
    if (row < 0 || static_cast<std::size_t>(row) >= tracks.size()) return;
    const AudioTrackInfo track = tracks[static_cast<std::size_t>(row)];
    const std::string name = track.displayName();
    bridge4app().click(
        "language_panel_change",
        {{"c", "function"}, {"d", "language"}, {"language_name", name}, {"language_result", "success"}});
    videoManager().handleSelectAudioTrack(track);
    Toast::toast("语言切换至 " + name, ToastType::text);
}

// Reports the number of tracks and the current track's name when the pointer enters the panel; the
// initial text is sent if no track carries m_currentIndex.
void AudioTrack::handleEnterAudioTrackPanel() {
    const auto tracks = tracksOf(store().state().video);
    std::string current = "unknow";
    for (const auto& track : tracks) {
        if (track.index == m_currentIndex) {
            current = track.displayName();
            break;
        }
    }
    bridge4app().exposure("language_panel", {{"c", "function"},
                                             {"d", "language"},
                                             {"language_total_num", std::to_string(tracks.size())},
                                             {"default_language_name", current}});
}

void AudioTrack::paintEvent(QPaintEvent*) {
    if (m_absent) return;
    QPainter painter(this);
    painter.setFont(textFont(14));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8("语言"));
}

}  // namespace pelk
