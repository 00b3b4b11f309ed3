#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/json/json_fwd.h"

namespace pelk {

// The four keys every cloud reply starts with; the replies extend it with their data.
struct ReplyEnvelope {
    std::optional<std::int64_t> status;
    std::optional<std::int64_t> code;  // 0 means success
    std::optional<std::string> message;
    std::optional<std::int64_t> timestamp;

    static ReplyEnvelope fromJson(const toolkit::Json& json);
    // A new JSON object holding the four keys, for the reply to add its own after them.
    toolkit::Json toJson() const;
    // Only a successful reply carries its data; a failed one, whatever the service put beside.
    bool succeeded() const { return code == 0; }
    bool operator==(const ReplyEnvelope&) const = default;
};

}  // namespace pelk
