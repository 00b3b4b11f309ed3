// Launch arguments and shell requests read into the record of what a window plays.
#include "fuzz/fuzz_support.h"
#include "pelk_video_paly/media_source.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto map = toolkit::tryParseJson(fuzzsupport::text(data, size));
    if (!map) return 0;
    try {
        const auto source = pelk::MediaSource::fromMap(*map);
        const auto audio = pelk::MediaSource::fromMap(*map, true);
        (void)source.toString();
        (void)source.isLocalVideo();
        (void)pelk::sameMediaSource(source, audio);
    } catch (const toolkit::TypeError&) {
    }
    return 0;
}
