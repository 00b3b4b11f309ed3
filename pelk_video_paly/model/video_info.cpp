/*
 * Converts audio, media and stream descriptions to and from JSON, with one table per type serving
 * both directions. The stream table builds on the media table's type and nests the audio record,
 * so a change to either of those also affects streams.
 */
#include "pelk_video_paly/model/video_info.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<Audio>& audioTable() {
    static const Table<Audio> table{
        "Audio",
        {
            field("duration", &Audio::duration),
            field("bitrate", &Audio::bitrate),
            field("codec", &Audio::codec),
            field("channels", &Audio::channels),
        },
    };
    return table;
}

// These keys belong to each record that names Meta as its base, so a key added here must not clash
// with one a derived table lists.
const Table<Meta>& metaTable() {
    static const Table<Meta> table{
        "Meta",
        {
            field("duration", &Meta::duration),
            field("size", &Meta::size),
            field("format", &Meta::format),
            field("width", &Meta::width),
            field("height", &Meta::height),
            field("bitrate", &Meta::bitrate),
            field("codec", &Meta::codec),
            field("fps", &Meta::fps),
            field("rotate", &Meta::rotate),
        },
    };
    return table;
}

// Meta's duration and bitrate describe the stream itself, while the audio record has members of
// the same names; nesting it under "audio" keeps the two sets apart.
const Table<VideoInfo>& videoInfoTable() {
    static const Table<VideoInfo> table{
        "VideoInfo",
        {
            base<Meta>(),
            field("audio", &VideoInfo::audio),
            field("update_time", &VideoInfo::updateTime),
            field("url", &VideoInfo::url),
            field("resolution", &VideoInfo::resolution),
            field("hls_type", &VideoInfo::hlsType),
            field("success", &VideoInfo::success),
            field("finish", &VideoInfo::finish),
        },
    };
    return table;
}

}  // namespace

Audio Audio::fromJson(const Json& json) {
    return readRecord(json, audioTable());
}

Json Audio::toJson() const {
    return writeRecord(*this, audioTable());
}

Meta Meta::fromJson(const Json& json) {
    return readRecord(json, metaTable());
}

// This is not virtual: called on a VideoInfo through a Meta reference, it uses the Meta table and
// leaves out the stream's own members, such as the url.
Json Meta::toJson() const {
    return writeRecord(*this, metaTable());
}

VideoInfo VideoInfo::fromJson(const Json& json) {
    return readRecord(json, videoInfoTable());
}

Json VideoInfo::toJson() const {
    return writeRecord(*this, videoInfoTable());
}

}  // namespace pelk
