/*
 * Reads and writes the keys common to cloud replies through one shared table. toJson() writes from
 * the members alone, so a key outside the table is not carried from the parsed reply into the
 * written one.
 */
#include "pelk_video_paly/model/reply_envelope.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<ReplyEnvelope>& replyEnvelopeTable() {
    static const Table<ReplyEnvelope> table{
        "ReplyEnvelope",
        {
            field("status", &ReplyEnvelope::status),
            field("code", &ReplyEnvelope::code),
            field("message", &ReplyEnvelope::message),
            field("timestamp", &ReplyEnvelope::timestamp),
        },
    };
    return table;
}

}  // namespace

ReplyEnvelope ReplyEnvelope::fromJson(const toolkit::Json& json) {
    return readRecord(json, replyEnvelopeTable());
}

toolkit::Json ReplyEnvelope::toJson() const {
    return writeRecord(*this, replyEnvelopeTable());
}

}  // namespace pelk
