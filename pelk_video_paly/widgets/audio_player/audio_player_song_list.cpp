#include "pelk_video_paly/widgets/audio_player/audio_player_song_list.h"

#include <QVBoxLayout>
#include <any>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/widgets/audio_player/audio_song_row.h"
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"

namespace pelk {

AudioPlayerSongList::AudioPlayerSongList(QWidget* parent)
    : QWidget(parent),
      m_list(new ScrollToIndex(
          {}, [this](int index) { return buildRow(index); }, &m_controller, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // The rows lie on the white page, also below the last one: the list paints no
    // ground of its own.
    m_list->viewport()->setAutoFillBackground(false);

    initialScroll();
    m_listeners.push_back(eventBus().on("audioChanged", [this](const std::any&) { initialScroll(); }));
    m_listeners.push_back(eventBus().on("onManualCut", [this](const std::any& argument) {
        const int* index = std::any_cast<int>(&argument);
        if (!index || *index < 0) return;
        const auto remaining = m_vm.playList.size() - std::min(m_vm.playList.size(), std::size_t(*index));
        if (remaining > kTailCount) m_controller.to(*index);
    }));
}

AudioPlayerSongList::~AudioPlayerSongList() {
    m_controller.dispose();
    // The bus outlives the window's views: a listener left behind would call a dead list.
    for (const auto& listener : m_listeners) eventBus().remove(listener);
}

void AudioPlayerSongList::initialScroll() {
    // What is current after the wait, not at the start of it.
    m_initialScroll = toolkit::Timer::singleShot(kInitialScrollDelayMs, this, [this] {
        if (m_vm.playList.size() > kNoScrollCount) m_controller.to(m_vm.idx);
    });
}

QWidget* AudioPlayerSongList::buildRow(int index) {
    auto* row = new AudioSongRow([this, index] { clickRow(index); }, [this, index] { openFolder(index); });
    const auto i = static_cast<std::size_t>(index);
    m_items[i]->globalKey->attach(row);
    m_rows[i] = row;
    return row;
}

AudioSongRow* AudioPlayerSongList::row(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[static_cast<std::size_t>(index)];
}

void AudioPlayerSongList::build(const AudioVM& vm) {
    m_vm = vm.audio;
    const auto& entries = m_vm.playList;
    // Rows are made again only when the number of entries changes; otherwise they are
    // updated in place and keep their keys.
    if (m_items.empty() || m_items.size() != entries.size()) {
        m_items.clear();
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_items.push_back(std::make_shared<ScrollToIndexBaseObject>());
        m_rows.assign(entries.size(), nullptr);
        m_list->rebuild(m_items, &m_controller);
        m_list->widget()->setAutoFillBackground(false);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto* row = m_rows[i]) row->build(entries[i], static_cast<int>(i) == m_vm.idx);
    }
}

void AudioPlayerSongList::clickRow(int index) {
    if (index == m_vm.idx) return;
    bridge4app().click("audio_playlist_click", Json{{"c", "function"}, {"d", "playlist_click"}});
    audioManager().handleToggleDataSource(index);
}

void AudioPlayerSongList::openFolder(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_vm.playList.size()) return;
    bridge4app().click("audio_playlist_openmenu", Json{{"c", "function"}, {"d", "playlist_openmenu"}});
    toolkit::detach(
        bridge4app().openDirectory(m_vm.playList[static_cast<std::size_t>(index)].pdirFid.value_or("")));
}

}  // namespace pelk
