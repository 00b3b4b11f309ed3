// Cloud service replies read into their records. The first byte picks the record; the
// rest is the reply text. A reply of the wrong shape may be refused with a TypeError or
// FormatError, nothing else.
#include <functional>
#include <iterator>

#include "fuzz/fuzz_support.h"
#include "pelk_video_paly/model/audio_data.h"
#include "pelk_video_paly/model/audio_list_data.h"
#include "pelk_video_paly/model/audio_request_data_list.h"
#include "pelk_video_paly/model/audio_track_data.h"
#include "pelk_video_paly/model/clarity_data.h"
#include "pelk_video_paly/model/clarity_preview_data.h"
#include "pelk_video_paly/model/file_info_result.h"
#include "pelk_video_paly/model/preview_play_info.h"
#include "pelk_video_paly/model/seek_preview_data.h"
#include "pelk_video_paly/model/video_info.h"
#include "pelk_video_paly/model/video_list.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

namespace {

using toolkit::Json;

template <class Record>
void read(const Json& json) {
    (void)Record::fromJson(json);
}

const std::function<void(const Json&)> kReaders[] = {
    read<pelk::FileInfoResult>,
    read<pelk::VideoInfo>,
    read<pelk::ClarityData>,
    read<pelk::ClarityPreviewData>,
    read<pelk::AudioData>,
    read<pelk::AudioListData>,
    read<pelk::AudioRequestDataList>,
    read<pelk::PreviewPlayInfo>,
    read<pelk::SeekPreviewData>,
    read<pelk::VideoList>,
    [](const Json& json) { (void)pelk::AudioTrackData::fromMetaJson(json); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& reader = kReaders[data[0] % std::size(kReaders)];
    const auto json = toolkit::tryParseJson(fuzzsupport::text(data + 1, size - 1));
    if (!json) return 0;
    try {
        reader(*json);
    } catch (const toolkit::TypeError&) {
    } catch (const toolkit::FormatError&) {
    }
    return 0;
}
