/*
 * Converts the play-information reply between JSON and records, with one static table per record.
 * ClarityData reads the envelope through its base and then the nested data, whose table in turn
 * reads the clarity list, last position and preview sheets. Keys declared with field are strict,
 * so one wrong kind fails the whole reply, while the poll hint and last position go through
 * lenient Tools parsers. Cookies and response headers have no table entry: reading leaves them
 * empty and writing drops them.
 */
#include "pelk_video_paly/model/clarity_data.h"

#include "pelk_video_paly/model/json_record.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<V2PlayMetaData>& v2PlayMetaDataTable() {
    static const Table<V2PlayMetaData> table{"V2PlayMetaData",
                                             {custom("tq_gap", &V2PlayMetaData::tqGap, Tools::parseInt)}};
    return table;
}

const Table<VideoLastPlayInfo>& videoLastPlayInfoTable() {
    static const Table<VideoLastPlayInfo> table{"VideoLastPlayInfo",
                                                {custom("time", &VideoLastPlayInfo::time, Tools::parseInt)}};
    return table;
}

// The sheets are fetched leniently (anything but a non-empty object is none), their keys strictly.
std::optional<SeekPreviewData> seekPreviewOf(const Json& value) {
    const Json& sheets = Tools::parseMap(value);
    // Keeps an empty block away from the strict reader, so only a block with at least one key is
    // read as sheets.
    if (sheets.empty()) return std::nullopt;
    return SeekPreviewData::fromJson(sheets);
}

const Table<V2PlayData>& v2PlayDataTable() {
    // Absent scalars such as "size" are written as null, while an absent "video_list" is left out.
    // lastPlayInfo is not optional, so "last_play_info" is written even when the reply had none.
    static const Table<V2PlayData> table{
        "V2PlayData",
        {
            field("default_resolution", &V2PlayData::defaultResolution),
            field("origin_default_resolution", &V2PlayData::originDefaultResolution),
            field("video_list", &V2PlayData::videoList),
            field("file_name", &V2PlayData::fileName),
            field("name_space", &V2PlayData::nameSpace),
            field("size", &V2PlayData::size),
            field("thumbnail", &V2PlayData::thumbnail),
            field("obj_key", &V2PlayData::objKey),
            field("meta", &V2PlayData::meta),
            custom("last_play_info", &V2PlayData::lastPlayInfo, VideoLastPlayInfo::fromJson),
            custom("seek_preview_data", &V2PlayData::seekPreviewData, seekPreviewOf),
        },
    };
    return table;
}

// A reply without data is still written (as null) so that logging a failed reply cannot throw.
const Table<ClarityData>& clarityDataTable() {
    static const Table<ClarityData> table{
        "ClarityData",
        {
            base<ReplyEnvelope>(),
            field("data", &ClarityData::data).nullWhenAbsent(),
            custom("metadata", &ClarityData::metaData, V2PlayMetaData::fromJson).readOnly(),
        },
    };
    return table;
}

}  // namespace

// Lenient records: whatever is not an object reads as one without keys.
V2PlayMetaData V2PlayMetaData::fromJson(const Json& json) {
    return readRecord(Tools::parseMap(json), v2PlayMetaDataTable());
}

VideoLastPlayInfo VideoLastPlayInfo::fromJson(const Json& json) {
    return readRecord(Tools::parseMap(json), videoLastPlayInfoTable());
}

Json VideoLastPlayInfo::toJson() const {
    return writeRecord(*this, videoLastPlayInfoTable());
}

V2PlayData V2PlayData::fromJson(const Json& json) {
    // Strict, unlike the two records above: a value that is not an object throws. An absent or
    // null "data" never gets here from ClarityData, because the field reader returns no value
    // first.
    return readRecord(json, v2PlayDataTable());
}

Json V2PlayData::toJson() const {
    return writeRecord(*this, v2PlayDataTable());
}

ClarityData ClarityData::fromJson(const Json& json) {
    return readRecord(json, clarityDataTable());
}

Json ClarityData::toJson() const {
    return writeRecord(*this, clarityDataTable());
}

}  // namespace pelk
