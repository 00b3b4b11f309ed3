/*
 * Gathers the courseware pages that can be shown as pictures and opens the image preview on the
 * chosen one. CourseFullView::of filters the pages and maps the chosen page to its picture;
 * openCourseFullView adds the options and click reports, then starts the preview without waiting
 * for it.
 */
#include "pelk_video_paly/biz/courseware/widget/course_full_view.h"

#include "pelk_video_paly/biz/courseware/course_node.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

CourseFullView CourseFullView::of(const std::vector<std::shared_ptr<CourseNode>>& pages,
                                  const std::string& title, const std::shared_ptr<CourseNode>& chosen) {
    CourseFullView view;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        if (page->downloadUrl.empty() || page->isRisk()) continue;
        // Counts pictures kept so far, so it must come before the push. With page 1 skipped and
        // page 2 chosen, the index is 0 while the name still ends in 2. A chosen page that is
        // itself skipped leaves the index at 0.
        if (page == chosen) view.index = int(view.items.size());
        view.items.push_back({QString::fromStdString(page->downloadUrl),
                              QString::fromStdString(page->previewUrl),
                              QString::fromStdString(title + "_课件_" + std::to_string(i + 1))});
    }
    return view;
}

void openCourseFullView(const std::vector<std::shared_ptr<CourseNode>>& pages,
                        const std::shared_ptr<CourseNode>& chosen) {
    courseStatClick("fullscreen");
    auto view = CourseFullView::of(pages, store().state().video.fileTitle(), chosen);
    ImagePreviewOptions options;
    options.enableCopy = true;
    options.enableDownload = true;
    options.onCopy = [] { courseStatClick("fullscreen_copy"); };
    options.onDownload = [] { courseStatClick("fullscreen_download"); };
    toolkit::detach(ImagePreviewHelper::show(std::move(view.items), view.index, std::move(options)));
}

}  // namespace pelk
