/*
 * Converts a courseware page between its JSON form and the struct, and makes the placeholder for a
 * page being inserted.
 */
#include "pelk_video_paly/biz/courseware/course_node.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

// The cancel token and the unfolded flag are not in the JSON, so a page read here starts without
// an upload and folded.
CourseNode CourseNode::fromJson(const toolkit::Json& json) {
    CourseNode node;
    node.id = ToolsExt::getString(json, "rid");
    node.fid = ToolsExt::getString(json, "fid");
    node.riskType = ToolsExt::getInt(json, "risk_type");
    node.summary = ToolsExt::getString(json, "summary");
    node.start = ToolsExt::getInt(json, "start");
    node.previewUrl = ToolsExt::getString(json, "preview_url");
    node.thumbnail = ToolsExt::getString(json, "thumbnail");
    node.bigThumbnail = ToolsExt::getString(json, "big_thumbnail");
    node.downloadUrl = ToolsExt::getString(json, "download_url");
    return node;
}

// Only the time is set; `id` and `fid` stay empty until the page is uploaded and saved.
CourseNode CourseNode::fromInsert(std::int64_t startMs) {
    CourseNode node;
    node.start = startMs;
    return node;
}

// The keys must stay the same as in fromJson, or a page loses fields on its way out and back.
toolkit::Json CourseNode::toJSON() const {
    return {{"rid", id},
            {"fid", fid},
            {"risk_type", riskType},
            {"summary", summary},
            {"start", start},
            {"preview_url", previewUrl},
            {"thumbnail", thumbnail},
            {"big_thumbnail", bigThumbnail},
            {"download_url", downloadUrl}};
}

}  // namespace pelk
