#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "pelk_video_paly/biz/series/model/series_info.h"
#include "toolkit/ui/tween.h"

class QLabel;

namespace toolkit {
class HoverArea;
class Tooltip;
}  // namespace toolkit

namespace pelk {

// Above the list: the series name, its update time and the link that opens its folder.
class SeriesInfoHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameWidth = 296;

    explicit SeriesInfoHeader(QWidget* parent = nullptr);

    void setSeries(const std::optional<SeriesInfo>& series);
    // The name's height at the panel's width plus the date row and spacing; 0 without a series.
    int extent() const { return m_extent; }
    void onOpenFolder(std::function<void()> handler) { m_onOpenFolder = std::move(handler); }
    QWidget* openFolderLink() const { return m_link; }
    QString nameText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLink();

    QLabel* m_name;
    QLabel* m_date;
    QWidget* m_link;
    int m_extent = 0;
    int m_linkTop = 0;
    std::function<void()> m_onOpenFolder;
};

// The pinned header: "选集" or "播放列表", and with tabs the selected tab's path and the
// entry that opens the tab list ("全部", "收起" while it is open), with the guide bubble
// that points at it.
class SeriesListHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExtent = 60;
    static constexpr int kExtentWithoutTabs = 27;
    static constexpr std::int64_t kBubbleFadeMs = 500;

    explicit SeriesListHeader(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setHasTabs(bool hasTabs);
    void setSelectedPath(const QString& path);
    void setFolded(bool folded);
    void setBubbleVisible(bool visible);

    void onEntryTap(std::function<void()> handler) { m_onEntryTap = std::move(handler); }
    // The entry's label came into view or left it.
    void onEntryVisible(std::function<void(bool)> handler) { m_onEntryVisible = std::move(handler); }

    QWidget* entry() const { return m_entry; }
    QString entryText() const;
    QString chipText() const;
    double bubbleOpacity() const { return m_bubble.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QString m_title;
    bool m_hasTabs = false;
    bool m_folded = true;
    QString m_path;
    QWidget* m_chip;
    toolkit::Tooltip* m_chipTip;
    QWidget* m_entry;
    QLabel* m_entryLabel;
    QWidget* m_arrow;
    toolkit::Tween m_bubble{this, kBubbleFadeMs};
    std::function<void()> m_onEntryTap;
    std::function<void(bool)> m_onEntryVisible;
};

// "顶部": brings the list back to its top.
class SeriesBackTop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 36;
    static constexpr int kMargin = 32;

    explicit SeriesBackTop(QWidget* parent = nullptr);
    ~SeriesBackTop() override;
    void onTap(std::function<void()> handler) { m_onTap = std::move(handler); }
    bool isHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
    toolkit::HoverArea* m_hover;
    std::function<void()> m_onTap;
};

}  // namespace pelk
