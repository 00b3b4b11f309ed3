#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/component/image_preview/image_preview_item.h"

namespace pelk {

struct CourseNode;

// The pictures the full view shows for a courseware: the pages with a download
// address that are not risky, in list order, each named after the video's title and
// the page's place in the whole list; and where the chosen page stands among them.
struct CourseFullView {
    std::vector<ImagePreviewItem> items;
    int index = 0;

    static CourseFullView of(const std::vector<std::shared_ptr<CourseNode>>& pages, const std::string& title,
                             const std::shared_ptr<CourseNode>& chosen);
};

// Opens the full view on `chosen` and reports it, and the copies and downloads made there.
void openCourseFullView(const std::vector<std::shared_ptr<CourseNode>>& pages,
                        const std::shared_ptr<CourseNode>& chosen);

}  // namespace pelk
