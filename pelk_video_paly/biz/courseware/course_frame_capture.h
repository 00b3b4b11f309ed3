#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// A new file for one capture of the video `fid` at `startMs`, in the capture folder
// (made when missing): the id names it only when it is a plain name, else its MD5, so
// no outside id leads the path out; every capture gets a file of its own. Nothing while
// the cache folder is unknown.
std::optional<QString> newFrameCaptureFile(const std::string& fid, std::int64_t startMs);

// Has the engine write the playing frame into a new capture file: its path when it was
// written (the caller deletes it), nothing otherwise (nothing is left behind).
[[nodiscard]] toolkit::Task<std::optional<QString>> captureCurrentFrame(std::string fid,
                                                                        std::int64_t startMs);

}  // namespace pelk
