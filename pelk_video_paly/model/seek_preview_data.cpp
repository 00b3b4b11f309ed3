/*
 * Maps the seek preview description and its sprite sheets to and from JSON. Each of the two types
 * has its own table, used for both reading and writing, and the outer one holds the sheets as a
 * list of the inner type.
 */
#include "pelk_video_paly/model/seek_preview_data.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<PreviewSpriteInfos>& previewSpriteInfosTable() {
    static const Table<PreviewSpriteInfos> table{
        "PreviewSpriteInfos",
        {
            field("url", &PreviewSpriteInfos::url),
            field("frame_count", &PreviewSpriteInfos::frameCount),
            field("times", &PreviewSpriteInfos::times),
        },
    };
    return table;
}

// The sheet list is the one entry marked orDefault(). Its member is a plain vector, so unlike the
// optional members it has no state for an absent value apart from an empty list. The vector of
// times in the sheet table carries no such mark; keep that difference when editing either table.
const Table<SeekPreviewData>& seekPreviewDataTable() {
    static const Table<SeekPreviewData> table{
        "SeekPreviewData",
        {
            field("total_frame_count", &SeekPreviewData::totalFrameCount),
            field("total_sprite_count", &SeekPreviewData::totalSpriteCount),
            field("frame_width", &SeekPreviewData::frameWidth),
            field("frame_height", &SeekPreviewData::frameHeight),
            field("sprite_row", &SeekPreviewData::spriteRow),
            field("sprite_column", &SeekPreviewData::spriteColumn),
            field("preview_sprite_infos", &SeekPreviewData::previewSpriteInfos).orDefault(),
        },
    };
    return table;
}

}  // namespace

PreviewSpriteInfos PreviewSpriteInfos::fromJson(const Json& json) {
    return readRecord(json, previewSpriteInfosTable());
}

Json PreviewSpriteInfos::toJson() const {
    return writeRecord(*this, previewSpriteInfosTable());
}

SeekPreviewData SeekPreviewData::fromJson(const Json& json) {
    return readRecord(json, seekPreviewDataTable());
}

Json SeekPreviewData::toJson() const {
    return writeRecord(*this, seekPreviewDataTable());
}

}  // namespace pelk
