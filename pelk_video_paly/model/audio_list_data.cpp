/*
 * Reads and writes the play-list reply through two field tables, one for the envelope with its
 * data and one for the metadata inside it. Each fromJson and toJson pair shares one table, so a
 * key changed there changes for both directions.
 */
#include "pelk_video_paly/model/audio_list_data.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<AudioListData::Metadata>& metadataTable() {
    using Metadata = AudioListData::Metadata;
    // The keys start with an underscore, the members do not. Both values are optional, so a
    // missing count stays distinct from a count of 0.
    static const Table<Metadata> table{
        "Metadata",
        {
            field("_size", &Metadata::size),
            field("_count", &Metadata::count),
        },
    };
    return table;
}

// A failed reply is read for its envelope only, and written too (data and metadata as
// null) so that logging it cannot throw.
const Table<AudioListData>& audioListDataTable() {
    // Built on the first call and then reused; C++ makes this initialisation thread-safe.
    static const Table<AudioListData> table{
        "AudioListData",
        {
            base<ReplyEnvelope>(),
            field("data", &AudioListData::data).required().onlyIf(&ReplyEnvelope::succeeded).nullWhenAbsent(),
            field("metadata", &AudioListData::metadata)
                .required()
                .onlyIf(&ReplyEnvelope::succeeded)
                .nullWhenAbsent(),
        },
    };
    return table;
}

}  // namespace

AudioListData::Metadata AudioListData::Metadata::fromJson(const Json& json) {
    return readRecord(json, metadataTable());
}

Json AudioListData::Metadata::toJson() const {
    return writeRecord(*this, metadataTable());
}

AudioListData AudioListData::fromJson(const Json& json) {
    return readRecord(json, audioListDataTable());
}

Json AudioListData::toJson() const {
    return writeRecord(*this, audioListDataTable());
}

}  // namespace pelk
