#pragma once

#include <QPointer>
#include <QWidget>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "toolkit/async/subscription.h"
#include "toolkit/time/clock.h"

namespace toolkit {
class HoverArea;
class LottieView;
class VirtualList;
}  // namespace toolkit

namespace pelk {

class SeriesTablist;

// One tab in a column of the tab list: its name, the playing mark on the playing path,
// and for a tab with children an arrow, or the loading animation while they take long.
class SeriesTabRow : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kMargin = 8;

    SeriesTabRow(SeriesTabPtr tab, SeriesTablist* list, QWidget* parent = nullptr);
    ~SeriesTabRow() override;

    const SeriesTabPtr& tab() const { return m_tab; }
    bool isHovered() const { return m_hovered; }
    QColor textColour() const;
    bool showsLoading() const;
    toolkit::LottieView* playingMark() const { return m_playing; }

    void onPlayStateChange(bool playing) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);
    void loadingChanged();

    SeriesTabPtr m_tab;
    QPointer<SeriesTablist> m_list;
    bool m_hovered = false;
    toolkit::HoverArea* m_hover;
    toolkit::LottieView* m_playing = nullptr;
    toolkit::LottieView* m_loading = nullptr;
    toolkit::ScopedTimer m_loadingMark;
    toolkit::Subscription m_loadingChanges;
};

// A column of the tab list: a dark translucent box of rows that scroll inside it.
class SeriesTabColumn : public QWidget {
    Q_OBJECT
public:
    SeriesTabColumn(std::vector<SeriesTabPtr> tabs, SeriesTablist* list, QWidget* parent = nullptr);

    toolkit::VirtualList* rows() const { return m_rows; }
    // The built row of a tab, found by its unique key.
    SeriesTabRow* rowOf(const CloudVideoSeriesTab& tab) const;
    void refreshRows();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<SeriesTabPtr> m_tabs;
    QWidget* m_glass;
    toolkit::VirtualList* m_rows;
    toolkit::ScopedTimer m_reveal;
};

}  // namespace pelk
