/*
 * Converts a video's page list from and to JSON, and edits and searches it in memory. Pages keep
 * the order they arrive in, since nothing here sorts them, and `getNodeIndex` relies on that order
 * being ascending by start. Lookups compare shared pointers, so a page from `independentCopy` is
 * not found in the list it was copied from.
 */
#include "pelk_video_paly/biz/courseware/course_detail.h"

#include <algorithm>

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

CourseDetail CourseDetail::fromJson(const toolkit::Json& json) {
    CourseDetail detail;
    detail.videoFid = ToolsExt::getString(json, "video_fid");
    detail.courseId = ToolsExt::getString(json, "course_id");
    detail.courseFid = ToolsExt::getString(json, "course_fid");
    detail.version = ToolsExt::getString(json, "version");
    for (const auto& node : ToolsExt::getList(json, "key_frame_list"))
        detail.detailList.push_back(std::make_shared<CourseNode>(CourseNode::fromJson(node)));
    return detail;
}

toolkit::Json CourseDetail::toJSON() const {
    toolkit::Json list = toolkit::Json::array();
    for (const auto& node : detailList) list.push_back(node->toJSON());
    return {{"video_fid", videoFid},
            {"course_id", courseId},
            {"course_fid", courseFid},
            {"version", version},
            {"key_frame_list", std::move(list)}};
}

// The round trip through JSON makes new page objects; only what `toJSON` writes and `fromJson`
// reads survives it.
CourseDetail CourseDetail::independentCopy() const {
    return fromJson(toJSON());
}

void CourseDetail::insert(std::size_t index, std::shared_ptr<CourseNode> node) {
    // An index past the end appends: 9 in a list of three pages becomes 3.
    index = std::min(index, detailList.size());
    detailList.insert(detailList.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
}

void CourseDetail::removeAt(std::size_t index) {
    if (index < detailList.size()) detailList.erase(detailList.begin() + static_cast<std::ptrdiff_t>(index));
}

void CourseDetail::remove(const std::shared_ptr<CourseNode>& node) {
    const auto at = indexOf(node);
    if (at >= 0) removeAt(static_cast<std::size_t>(at));
}

std::int64_t CourseDetail::indexOf(const std::shared_ptr<CourseNode>& node) const {
    const auto it = std::find(detailList.begin(), detailList.end(), node);
    return it == detailList.end() ? -1 : static_cast<std::int64_t>(it - detailList.begin());
}

toolkit::Json CourseDetail::createUpdateList() const {
    toolkit::Json list = toolkit::Json::array();
    for (const auto& node : detailList)
        list.push_back(
            {{"rid", node->id}, {"fid", node->fid}, {"start", node->start}, {"summary", node->summary}});
    return list;
}

std::int64_t CourseDetail::getNodeIndex(std::int64_t positionMs) const {
    const double seconds = static_cast<double>(positionMs) / 1000.0;
    for (std::size_t i = 0; i < detailList.size(); ++i) {
        // Integer division drops the milliseconds: a start of 5400 becomes 5, so a position of
        // 5000 already selects that page, while 4999 gives 4.999 and selects the one before.
        const auto startSeconds = static_cast<double>(detailList[i]->start / 1000);
        if (startSeconds > seconds) return i == 0 ? 0 : static_cast<std::int64_t>(i) - 1;
    }
    // No page starts later, so the last one is playing; an empty list gives 0 - 1 = -1.
    return static_cast<std::int64_t>(detailList.size()) - 1;
}

}  // namespace pelk
