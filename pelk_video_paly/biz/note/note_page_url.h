#pragma once

#include <QUrl>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The address the note panel loads: the configured page with its own query, then
// "note_id" and "video_id", then the video's statistic arguments, a later key taking
// the place and value of an earlier one. A port of the configured address is kept (a
// page served on a port would otherwise be asked on the default one); its fragment is
// not. Every query value is percent-encoded, since the statistic arguments carry file
// names.
QUrl notePageUrl(const std::string& configured, const std::string& noteId, const std::string& fid,
                 const toolkit::Json& statBizArgs);

}  // namespace pelk
