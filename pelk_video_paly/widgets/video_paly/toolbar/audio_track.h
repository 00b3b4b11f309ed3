#pragma once

#include <QWidget>

#include "pelk_video_paly/store/video_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class ChoiceList;
class Popover;

// The sound-track control of the control bar: "语言", whose hover opens the list of the
// video's sound tracks with the current one highlighted; a click selects a track. It
// is absent unless the engine reports two tracks or more. Any store change closes an
// open list.
class AudioTrack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 52;
    static constexpr int kHeight = 40;
    static constexpr int kPanelWidth = 140;
    static constexpr int kRowHeight = 38;
    static constexpr int kListMaxHeight = 304;
    static constexpr int kListWindowMargin = 140;
    static constexpr int kNameWidth = 108;

    explicit AudioTrack(QWidget* parent = nullptr);

    bool isAbsent() const { return m_absent; }
    int currentIndex() const { return m_currentIndex; }
    Popover* popover() const { return m_popover; }
    // The rows of the open list, null before it first opened.
    ChoiceList* rows() const;
    static int listMaxHeight(int windowHeight);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild(const VideoState& video);
    QWidget* buildList();
    void fillList(QWidget& panel) const;
    void handleAudioTrackItemClicked(int row);
    void handleEnterAudioTrackPanel();

    bool m_absent = true;
    int m_currentIndex = -1;
    Popover* m_popover;
    toolkit::StoreConnector<VideoState> m_store{this};
};

}  // namespace pelk
