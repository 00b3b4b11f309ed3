/*
 * Maps one entry of the clarity list to and from JSON, with a single table behind both directions
 * so that they use the same keys.
 */
#include "pelk_video_paly/model/video_list.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

// The strings are the keys in the JSON itself, "accessable" included; correcting its spelling here
// would change what is read and written.
const Table<VideoList>& videoListTable() {
    static const Table<VideoList> table{
        "VideoList",
        {
            field("resolution", &VideoList::resolution),
            field("video_info", &VideoList::videoInfo),
            field("right", &VideoList::right),
            field("member_right", &VideoList::memberRight),
            field("trans_status", &VideoList::transStatus),
            field("accessable", &VideoList::accessable),
            field("supports_format", &VideoList::supportsFormat),
        },
    };
    return table;
}

}  // namespace

VideoList VideoList::fromJson(const Json& json) {
    return readRecord(json, videoListTable());
}

Json VideoList::toJson() const {
    return writeRecord(*this, videoListTable());
}

}  // namespace pelk
