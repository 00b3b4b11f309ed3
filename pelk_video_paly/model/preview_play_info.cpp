/*
 * Converts a preview stream record to and from JSON by handing the same table of keys and members
 * to both directions, so an edit to the table changes reading and writing together. The table is
 * built on the first call and then shared.
 */
#include "pelk_video_paly/model/preview_play_info.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

// The keys of the Meta base come in through base<Meta>(), so list only the members PreviewPlayInfo
// adds.
const Table<PreviewPlayInfo>& previewPlayInfoTable() {
    static const Table<PreviewPlayInfo> table{
        "PreviewPlayInfo",
        {
            base<Meta>(),
            field("audio", &PreviewPlayInfo::audio),
            field("update_time", &PreviewPlayInfo::updateTime),
            field("file_format", &PreviewPlayInfo::fileFormat),
            field("url", &PreviewPlayInfo::url),
            field("resolution", &PreviewPlayInfo::resolution),
            field("finish", &PreviewPlayInfo::finish),
            field("success", &PreviewPlayInfo::success),
        },
    };
    return table;
}

}  // namespace

PreviewPlayInfo PreviewPlayInfo::fromJson(const Json& json) {
    return readRecord(json, previewPlayInfoTable());
}

Json PreviewPlayInfo::toJson() const {
    return writeRecord(*this, previewPlayInfoTable());
}

}  // namespace pelk
