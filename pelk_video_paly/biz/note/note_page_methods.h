#pragma once

#include <map>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

class WebBridgeWindows;

// A method the note page may call: its arguments (always an object) in, its result
// out (null for none). A failure is answered with its text.
using NotePageMethod = toolkit::Task<toolkit::Json> (*)(toolkit::Json data, WebBridgeWindows& bridge);

// The page's methods by name, spelled as the page spells them.
const std::map<std::string, NotePageMethod>& notePageMethods();

}  // namespace pelk
