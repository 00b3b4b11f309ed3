#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "pelk_video_paly/component/scroll_to_index.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/audio_state.h"
#include "toolkit/time/clock.h"

namespace pelk {

class AudioSongRow;
struct AudioVM;

// The audio window's play list: a 48 px row per file of the folder, the current one in
// blue with a playing mark. A click on another row plays that file; the list brings the
// current file to its top 3 s after the start, after the shell opened another file and
// after the user switched, as long as enough rows follow it to fill the list.
class AudioPlayerSongList : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kInitialScrollDelayMs = 3000;
    // With this many entries or fewer the list never scrolls at the start.
    static constexpr std::size_t kNoScrollCount = 4;
    // A switch scrolls only when more entries than this remain from the new one on.
    static constexpr std::size_t kTailCount = 3;

    explicit AudioPlayerSongList(QWidget* parent = nullptr);
    ~AudioPlayerSongList() override;

    void build(const AudioVM& vm);

    ScrollToIndex* list() const { return m_list; }
    AudioSongRow* row(int index) const;
    int rowCount() const { return static_cast<int>(m_items.size()); }

private:
    QWidget* buildRow(int index);
    void initialScroll();
    void clickRow(int index);
    void openFolder(int index);

    AudioState m_vm;
    ScrollToIndexController m_controller;
    std::vector<std::shared_ptr<ScrollToIndexBaseObject>> m_items;
    std::vector<AudioSongRow*> m_rows;
    ScrollToIndex* m_list;
    toolkit::ScopedTimer m_initialScroll;
    std::vector<EventBus::Registration> m_listeners;
};

}  // namespace pelk
