#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <QString>

#include "toolkit/time/clock.h"

namespace testenv {

// Sets the modification time of the entry itself (a link's, not its target's) to
// `minutes` before the clock's now; false when the file system refused.
inline bool setEntryAge(const QString& path, double minutes) {
    const std::int64_t ms = toolkit::Clock::nowMs() - static_cast<std::int64_t>(minutes * 60'000);
    const timespec when{ms / 1000, (ms % 1000) * 1'000'000};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace testenv
