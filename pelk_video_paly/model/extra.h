#pragma once

#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The service's "_extra" and "_private_extra" blocks: their kind is checked, their
// contents belong to the service and are not kept.
struct Extra {
    static Extra fromJson(const Json& json);
    Json toJson() const { return Json::object(); }
    bool operator==(const Extra&) const = default;
};

}  // namespace pelk
