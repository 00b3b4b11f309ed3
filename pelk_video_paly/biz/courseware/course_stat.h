#pragma once

#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The courseware's usage statistics: category "ai_ppt", with the video's statistic
// arguments over everything else.

// The click "ai_ppt_<d>".
void courseStatClick(const std::string& d, const toolkit::Json& extras = toolkit::Json::object());
// The exposure "ai_ppt_<d>".
void courseStatExposure(const std::string& d, const toolkit::Json& extras = toolkit::Json::object());
// The event `name` with `data`.
void courseStatEvent(const std::string& name, const toolkit::Json& data);

}  // namespace pelk
