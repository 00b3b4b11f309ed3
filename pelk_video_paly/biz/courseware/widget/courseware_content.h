#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/courseware/course_data.h"
#include "pelk_video_paly/biz/courseware/widget/course_summary_layout.h"
#include "pelk_video_paly/store/app_state.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "toolkit/store/store_connector.h"

namespace toolkit {
class VirtualList;
}

namespace pelk {

struct CourseNode;
class CourseMessageView;
class CourseRegeneratingMask;
class CoursewareHeader;
class CoursewareListIem;
class Footer;

// The courseware once it exists: the header with its edit and export entries, the
// pages (each with its start, image and summary) and a footer, under a mask while it
// is generated again. The list follows playback: the playing page is highlighted and,
// while following, brought into view; the user's own scrolling stops following until
// "返回播放位置". Clicking a page seeks the video to it.
class CoursewareContent : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kListTop = 36;
    static constexpr int kListBottom = 10;
    static constexpr std::int64_t kScrollThrottleMs = 1000;

    struct VM {
        std::string fid;
        std::shared_ptr<CourseData> data;
        std::uint64_t dataRevision = 0;
        bool isRegenerating = false;

        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit CoursewareContent(QWidget* parent = nullptr);
    ~CoursewareContent() override;

    void updateCoursewarePlayPos(std::int64_t positionMs, bool follow, bool forceUpdate = false);
    // Whether the page's item lies wholly inside the list on screen.
    bool isShowingOnList(int index) const;

    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override;

    bool following() const { return m_following; }
    int currentIndex() const { return m_currentIndex; }
    bool awayFromTop() const { return m_awayFromTop; }
    const std::vector<std::shared_ptr<CourseNode>>& pages() const { return m_pages; }
    QString itemKey(int index) const;

    toolkit::VirtualList* list() const { return m_list; }
    CoursewareHeader* header() const { return m_header; }
    Footer* footer() const { return m_footer; }
    // The item of a page while it is built.
    CoursewareListIem* item(int index) const;
    CourseMessageView* emptyView() const { return m_empty; }
    CourseRegeneratingMask* mask() const { return m_mask; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(const VM& vm);
    void relayout();
    void setCurrentIndex(int index);
    void scrollToBlockAt(int index);
    void handleImageListScrollEvent();
    void onVisibleItems(const std::vector<int>& indexes);
    void clickPage(int index);
    void fold(int index, bool expanded);
    void backToTop();
    void backToPlaying();
    void openFeedback();
    const CourseSummaryLayout& layoutOf(const std::shared_ptr<CourseNode>& node);
    QWidget* buildRow(int index, QWidget* parent);
    static bool courseTabShown();
    static std::int64_t playingPositionMs();

    QString m_listKey;
    bool m_following = true;
    bool m_jumping = false;
    int m_currentIndex = -1;
    bool m_awayFromTop = false;
    VM m_viewModel;
    std::vector<std::shared_ptr<CourseNode>> m_pages;
    // Each page's summary, measured once while the page lives.
    std::map<std::shared_ptr<CourseNode>, CourseSummaryLayout> m_layouts;

    toolkit::VirtualList* m_list;
    CoursewareHeader* m_header;
    Footer* m_footer;
    CourseMessageView* m_empty = nullptr;
    CourseRegeneratingMask* m_mask = nullptr;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
