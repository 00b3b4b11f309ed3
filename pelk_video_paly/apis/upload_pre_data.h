/*
 * Plain records for the answer to an upload pre-request, with UploadPreData as the outer one and
 * the other three as its optional parts. Each converts from and to JSON.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// Every key of the upload pre-request's answer is read strictly: a value of another
// kind is a toolkit::TypeError; absent or null gives no value.
struct Callback {
    std::optional<std::string> callbackUrl;
    std::optional<std::string> callbackBody;
    static Callback fromJson(const Json& json);
    Json toJson() const;
};

struct UploadAuth {
    std::optional<std::string> authKey;
    std::optional<std::string> policy;
    std::optional<std::string> keyId;
    // Only the list itself is checked on reading, so check each element before using it.
    std::optional<Json> headers;  // a list
    static UploadAuth fromJson(const Json& json);
    Json toJson() const;
};

struct FileStruct {
    std::optional<std::string> platformSource;
    static FileStruct fromJson(const Json& json);
    Json toJson() const;
};

struct UploadPreData {
    std::optional<std::string> taskId;
    // Testing the optional only tells whether the key was there; a sent false still makes it
    // non-empty, so read the value too.
    std::optional<bool> finish;
    std::optional<std::string> uploadId;
    std::optional<std::string> objKey;
    std::optional<std::string> uploadUrl;
    std::optional<std::string> fid;
    std::optional<std::string> bucket;
    std::optional<std::string> md5;
    std::optional<std::string> sha1;
    std::optional<std::string> thumbnail;
    std::optional<Callback> callback;
    std::optional<std::string> formatType;
    // 64 bits wide, since a file of 3000000000 bytes would not fit the 32-bit limit of 2147483647.
    std::optional<std::int64_t> size;
    std::optional<std::string> authInfo;
    // The JSON key has the same spelling as this member.
    std::optional<std::int64_t> authInfoExpried;
    std::optional<UploadAuth> uploadAuth;
    std::optional<FileStruct> fileStruct;

    static UploadPreData fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace pelk
