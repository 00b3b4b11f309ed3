#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/courseware/course_node.h"
#include "toolkit/json/json.h"

namespace pelk {

// The courseware of one video: its pages by ascending start, with the server's version
// of the list. Pages are shared: an edit finds "its" page by identity, and the list on
// screen changes in place.
struct CourseDetail {
    std::string videoFid;
    std::string courseId;
    std::string courseFid;
    std::string version;
    std::vector<std::shared_ptr<CourseNode>> detailList;

    static CourseDetail fromJson(const toolkit::Json& json);
    toolkit::Json toJSON() const;
    // A copy whose pages are new objects: what an edit changes and sends.
    CourseDetail independentCopy() const;

    void insert(std::size_t index, std::shared_ptr<CourseNode> node);
    void removeAt(std::size_t index);
    void remove(const std::shared_ptr<CourseNode>& node);
    // By identity; -1 when the page is not in the list.
    std::int64_t indexOf(const std::shared_ptr<CourseNode>& node) const;
    // What an update sends: rid, fid, start and summary of every page.
    toolkit::Json createUpdateList() const;
    // The page playing at `positionMs`: a page counts from the whole second it starts
    // in, a position before the first page selects it; -1 for an empty list.
    std::int64_t getNodeIndex(std::int64_t positionMs) const;
};

}  // namespace pelk
