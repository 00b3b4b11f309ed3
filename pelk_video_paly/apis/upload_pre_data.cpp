/*
 * Converts the upload pre-request's answer between JSON and records. Each record has one table
 * that pairs a JSON key with a member, and both fromJson and toJson go through that table, so
 * reading and writing cannot drift apart. A new field needs a member in the header and an entry
 * here. The tables are built on first use and are constant afterwards.
 */
#include "pelk_video_paly/apis/upload_pre_data.h"

#include "pelk_video_paly/model/json_record.h"
#include "toolkit/core/errors.h"

namespace pelk {

using namespace json_record;

namespace {

// Checks only that the value is a list; its elements are kept as they came. Null gives no value,
// and another kind throws an error that names the field.
std::optional<Json> headerList(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw toolkit::TypeError("UploadAuth.headers is not a list");
    return value;
}

// A function-local static is built once, even with several threads calling, and does not depend on
// the initialisation order of other files.
const Table<Callback>& callbackTable() {
    static const Table<Callback> table{"Callback",
                                       {
                                           field("callbackUrl", &Callback::callbackUrl),
                                           field("callbackBody", &Callback::callbackBody),
                                       }};
    return table;
}

// The headers entry uses a custom reader because the member is raw Json, which by its type alone
// would not insist on a list.
const Table<UploadAuth>& uploadAuthTable() {
    static const Table<UploadAuth> table{
        "UploadAuth",
        {
            field("auth_key", &UploadAuth::authKey),
            field("policy", &UploadAuth::policy),
            field("key_id", &UploadAuth::keyId),
            custom("headers", &UploadAuth::headers, headerList).nullWhenAbsent(),
        }};
    return table;
}

const Table<FileStruct>& fileStructTable() {
    static const Table<FileStruct> table{"FileStruct",
                                         {field("platform_source", &FileStruct::platformSource)}};
    return table;
}

// The strings are the names used in the JSON, so they must match the other side letter for letter,
// including "auth_info_expried". Correcting the spelling here would stop that value from being
// read. The callback, upload_auth and file_struct entries hold records with tables of their own.
const Table<UploadPreData>& uploadPreDataTable() {
    static const Table<UploadPreData> table{
        "UploadPreData",
        {
            field("task_id", &UploadPreData::taskId),
            field("finish", &UploadPreData::finish),
            field("upload_id", &UploadPreData::uploadId),
            field("obj_key", &UploadPreData::objKey),
            field("upload_url", &UploadPreData::uploadUrl),
            field("fid", &UploadPreData::fid),
            field("bucket", &UploadPreData::bucket),
            field("md5", &UploadPreData::md5),
            field("sha1", &UploadPreData::sha1),
            field("thumbnail", &UploadPreData::thumbnail),
            field("callback", &UploadPreData::callback).nullWhenAbsent(),
            field("format_type", &UploadPreData::formatType),
            field("size", &UploadPreData::size),
            field("auth_info", &UploadPreData::authInfo),
            field("auth_info_expried", &UploadPreData::authInfoExpried),
            field("upload_auth", &UploadPreData::uploadAuth).nullWhenAbsent(),
            field("file_struct", &UploadPreData::fileStruct).nullWhenAbsent(),
        },
    };
    return table;
}

}  // namespace

Callback Callback::fromJson(const Json& json) {
    return readRecord(json, callbackTable());
}
Json Callback::toJson() const {
    return writeRecord(*this, callbackTable());
}
UploadAuth UploadAuth::fromJson(const Json& json) {
    return readRecord(json, uploadAuthTable());
}
Json UploadAuth::toJson() const {
    return writeRecord(*this, uploadAuthTable());
}
FileStruct FileStruct::fromJson(const Json& json) {
    return readRecord(json, fileStructTable());
}
Json FileStruct::toJson() const {
    return writeRecord(*this, fileStructTable());
}
// A key without a table entry has no member to land in, so it is also missing from what toJson
// writes later.
UploadPreData UploadPreData::fromJson(const Json& json) {
    return readRecord(json, uploadPreDataTable());
}
Json UploadPreData::toJson() const {
    return writeRecord(*this, uploadPreDataTable());
}

}  // namespace pelk
