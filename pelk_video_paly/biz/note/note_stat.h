#pragma once

#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The note screens' usage statistics: category "note", with the video's statistic
// arguments over everything else.

// The click "note_<d>".
void noteStatClick(const std::string& d, const toolkit::Json& extras = toolkit::Json::object());
// The exposure "note_<d>".
void noteStatExposure(const std::string& d, const toolkit::Json& extras = toolkit::Json::object());
// The event `name` with `data`.
void noteStatEvent(const std::string& name, const toolkit::Json& data);

}  // namespace pelk
