#include "pelk_video_paly/model/file_info_result.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

// A reply without data is still written (as null) so that logging a failed reply cannot throw.
const Table<FileInfoResult>& fileInfoResultTable() {
    static const Table<FileInfoResult> table{
        "FileInfoResult",
        {
            base<ReplyEnvelope>(),
            field("data", &FileInfoResult::data).nullWhenAbsent(),
        },
    };
    return table;
}

}  // namespace

FileInfoResult FileInfoResult::fromJson(const Json& json) {
    return readRecord(json, fileInfoResultTable());
}

Json FileInfoResult::toJson() const {
    return writeRecord(*this, fileInfoResultTable());
}

}  // namespace pelk
