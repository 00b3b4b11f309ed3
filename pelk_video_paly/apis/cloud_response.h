#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/apis/http_types.h"

namespace pelk {

// The paging block of a cloud reply, read leniently.
struct Metadata {
    std::int64_t size = 0;
    std::int64_t page = 0;
    std::int64_t count = 0;
    std::int64_t total = 0;
    std::int64_t imgTotal = 0;
    std::string way;
    std::int64_t tqGap = 0;

    static Metadata fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const Metadata&) const = default;
};

// The generic reply envelope of the cloud API.
struct CloudResponse {
    CloudResponse() {}  // NOLINT: user-provided, see RequestArgs
    std::optional<HttpReply> response;
    std::int64_t status = -1;
    std::int64_t code = -1;
    std::string message;
    std::int64_t timestamp = 0;
    Json data = Json::object();
    Metadata metadata;

    static CloudResponse fromReply(const HttpReply& reply);
    static CloudResponse unknow();
    bool isFail() const { return status < 200 || status > 299 || code != 0; }
    std::string toString() const;
};

}  // namespace pelk
