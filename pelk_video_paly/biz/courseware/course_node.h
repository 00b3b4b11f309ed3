#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/apis/cancel_token.h"
#include "toolkit/json/json.h"

namespace pelk {

// One page of a courseware: a slide of the video with its summary.
struct CourseNode {
    std::string id;   // "rid"; empty for a page inserted here and not yet saved
    std::string fid;  // the page image in the drive; empty until uploaded
    std::int64_t riskType = 0;
    std::string summary;
    std::int64_t start = 0;  // ms into the video
    std::string previewUrl;
    std::string thumbnail;     // kept and written back, not shown
    std::string bigThumbnail;  // kept and written back, not shown
    std::string downloadUrl;
    // Set while the page's screenshot uploads: deleting the page cancels the upload.
    std::optional<CancelToken> cancelToken;
    bool expand = false;  // the summary is unfolded in the list

    bool isRisk() const { return riskType == 3; }

    static CourseNode fromJson(const toolkit::Json& json);
    // The placeholder of a screenshot being inserted at `startMs`.
    static CourseNode fromInsert(std::int64_t startMs);
    // The nine server keys; the local fields stay here.
    toolkit::Json toJSON() const;
};

}  // namespace pelk
