#include "pelk_video_paly/model/seek_preview_data.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

PreviewSpriteInfos PreviewSpriteInfos::fromJson(const Json& json) {
    requireObject(json, "PreviewSpriteInfos");
    auto times = integerList(json, "times");
    if (!times) throwMissing("times", "array");
    return PreviewSpriteInfos{
        .url = text(json, "url"),
        .frameCount = integer(json, "frame_count"),
        .times = *std::move(times),
    };
}

Json PreviewSpriteInfos::toJson() const {
    return Json{{"url", write(url)}, {"frame_count", write(frameCount)}, {"times", times}};
}

SeekPreviewData SeekPreviewData::fromJson(const Json& json) {
    requireObject(json, "SeekPreviewData");
    return SeekPreviewData{
        .totalFrameCount = integer(json, "total_frame_count"),
        .totalSpriteCount = integer(json, "total_sprite_count"),
        .frameWidth = integer(json, "frame_width"),
        .frameHeight = integer(json, "frame_height"),
        .spriteRow = integer(json, "sprite_row"),
        .spriteColumn = integer(json, "sprite_column"),
        .previewSpriteInfos = recordList<PreviewSpriteInfos>(json, "preview_sprite_infos")
                                  .value_or(std::vector<PreviewSpriteInfos>{}),
    };
}

Json SeekPreviewData::toJson() const {
    return Json{{"total_frame_count", write(totalFrameCount)},
                {"total_sprite_count", write(totalSpriteCount)},
                {"frame_width", write(frameWidth)},
                {"frame_height", write(frameHeight)},
                {"sprite_row", write(spriteRow)},
                {"sprite_column", write(spriteColumn)},
                {"preview_sprite_infos", writeList(previewSpriteInfos)}};
}

}  // namespace pelk
