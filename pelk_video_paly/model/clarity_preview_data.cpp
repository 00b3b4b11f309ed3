/*
 * Reads and writes the share-preview reply strictly and turns its single stream into a VideoList.
 * Each record has one static table for both directions, and a parent's table leads into the nested
 * records, so a wrong kind at any depth fails the whole read. The cookie members are outside the
 * tables and have to be set after reading.
 */
#include "pelk_video_paly/model/clarity_preview_data.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<PreviewMetadata>& previewMetadataTable() {
    static const Table<PreviewMetadata> table{"PreviewMetadata",
                                              {field("_t_group", &PreviewMetadata::tGroup)}};
    return table;
}

const Table<PreviewVideoData>& previewVideoDataTable() {
    // When absent, "duration" is written as null but "play_info" is left out, since only scalars
    // get a null by default.
    static const Table<PreviewVideoData> table{
        "PreviewVideoData",
        {
            field("duration", &PreviewVideoData::duration),
            field("preview_url", &PreviewVideoData::previewUrl),
            field("play_info", &PreviewVideoData::playInfo),
            field("accessable", &PreviewVideoData::accessable),
            field("right", &PreviewVideoData::right),
            field("trans_status", &PreviewVideoData::transStatus),
        },
    };
    return table;
}

const Table<ClarityPreviewData>& clarityPreviewDataTable() {
    // `status` is a Number, so 200.0 is accepted and written back as a real, whereas `code` is an
    // integer and 0.0 there throws. Absent "data" is left out of the written form.
    static const Table<ClarityPreviewData> table{
        "ClarityPreviewData",
        {
            field("status", &ClarityPreviewData::status),
            field("code", &ClarityPreviewData::code),
            field("message", &ClarityPreviewData::message),
            field("timestamp", &ClarityPreviewData::timestamp),
            field("data", &ClarityPreviewData::data),
            field("metadata", &ClarityPreviewData::metadata),
        },
    };
    return table;
}

}  // namespace

PreviewMetadata PreviewMetadata::fromJson(const Json& json) {
    return readRecord(json, previewMetadataTable());
}

Json PreviewMetadata::toJson() const {
    return writeRecord(*this, previewMetadataTable());
}

PreviewVideoData PreviewVideoData::fromJson(const Json& json) {
    return readRecord(json, previewVideoDataTable());
}

Json PreviewVideoData::toJson() const {
    return writeRecord(*this, previewVideoDataTable());
}

ClarityPreviewData ClarityPreviewData::fromJson(const Json& json) {
    return readRecord(json, clarityPreviewDataTable());
}

Json ClarityPreviewData::toJson() const {
    return writeRecord(*this, clarityPreviewDataTable());
}

std::optional<VideoList> ClarityPreviewData::getVideoList() const {
    // Tested before `accessable`, so a reply without a stream gives no value instead of throwing.
    if (!data || !data->playInfo) return std::nullopt;
    // Only an absent flag is an error. A value of false still yields a VideoList that carries
    // false, and the caller has to heed it.
    if (!data->accessable) json_field::throwMissing("accessable", "boolean");
    // Through the wire form, so the stream is read by the same rule as any clarity's.
    return VideoList{
        .resolution = data->playInfo->resolution,
        .videoInfo = VideoInfo::fromJson(data->playInfo->toJson()),
        .right = data->right,
        .memberRight = std::nullopt,
        .transStatus = data->transStatus,
        .accessable = data->accessable,
        .supportsFormat = std::nullopt,
    };
}

}  // namespace pelk
