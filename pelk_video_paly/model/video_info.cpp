#include "pelk_video_paly/model/video_info.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

Audio Audio::fromJson(const Json& json) {
    requireObject(json, "Audio");
    return Audio{
        .duration = number(json, "duration"),
        .bitrate = real(json, "bitrate"),
        .codec = text(json, "codec"),
        .channels = number(json, "channels"),
    };
}

Json Audio::toJson() const {
    return Json{{"duration", write(duration)},
                {"bitrate", write(bitrate)},
                {"codec", write(codec)},
                {"channels", write(channels)}};
}

Meta Meta::fromJson(const Json& json) {
    requireObject(json, "Meta");
    return Meta{
        .duration = number(json, "duration"),
        .size = number(json, "size"),
        .format = text(json, "format"),
        .width = number(json, "width"),
        .height = number(json, "height"),
        .bitrate = number(json, "bitrate"),
        .codec = text(json, "codec"),
        .fps = number(json, "fps"),
        .rotate = number(json, "rotate"),
    };
}

Json Meta::toJson() const {
    return Json{{"duration", write(duration)}, {"size", write(size)},     {"format", write(format)},
                {"width", write(width)},       {"height", write(height)}, {"bitrate", write(bitrate)},
                {"codec", write(codec)},       {"fps", write(fps)},       {"rotate", write(rotate)}};
}

VideoInfo VideoInfo::fromJson(const Json& json) {
    requireObject(json, "VideoInfo");
    VideoInfo info;
    static_cast<Meta&>(info) = Meta::fromJson(json);
    info.audio = record<Audio>(json, "audio");
    info.updateTime = number(json, "update_time");
    info.url = text(json, "url");
    info.resolution = text(json, "resolution");
    info.hlsType = text(json, "hls_type");
    info.success = boolean(json, "success");
    info.finish = boolean(json, "finish");
    return info;
}

Json VideoInfo::toJson() const {
    Json json = Meta::toJson();
    putIfPresent(json, "audio", audio);
    json["update_time"] = write(updateTime);
    json["url"] = write(url);
    json["resolution"] = write(resolution);
    json["hls_type"] = write(hlsType);
    json["success"] = write(success);
    json["finish"] = write(finish);
    return json;
}

}  // namespace pelk
