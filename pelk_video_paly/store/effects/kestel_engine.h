#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/media_source.h"
#include "pelk_video_paly/store/effects/kestel_options.h"
#include "toolkit/async/task.h"

namespace pelk {

// The engine adapter as the playback effects use it.
class KestelEngine {
public:
    virtual ~KestelEngine() = default;

    // Replaces the source of the existing player. With `isPosition` the new source
    // starts at the current position in whole seconds, otherwise at `pos`.
    [[nodiscard]] virtual toolkit::Task<void> setDataSource(std::string url, MediaSource source,
                                                            KestelOptions headers, KestelOptions options,
                                                            bool autoPlay = true, bool isPosition = true,
                                                            int pos = 0, std::string title = "") = 0;
    [[nodiscard]] virtual toolkit::Task<void> setOption(std::string key, std::string value) = 0;
    [[nodiscard]] virtual toolkit::Task<void> setGlobalOption(std::string key, std::string value) = 0;
};

}  // namespace pelk
