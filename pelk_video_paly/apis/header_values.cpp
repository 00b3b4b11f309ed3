/*
 * Screens header values for control characters: a byte test judges one value, and the list filter
 * erases the entries that fail it, keeping the rest in order.
 */
#include "pelk_video_paly/apis/header_values.h"

#include <QLoggingCategory>
#include <algorithm>

namespace pelk {

namespace {
Q_LOGGING_CATEGORY(lcHeaders, "pelk.request.headers")
}  // namespace

bool isSafeHeaderValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 could be negative,
        // fall below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

void dropUnsafeHeaders(HeaderList& headers) {
    std::erase_if(headers, [](const auto& header) {
        if (isSafeHeaderValue(header.second)) return false;
        // The name only: the value may be a secret.
        qCWarning(lcHeaders, "header %s left out: its value holds a control character", header.first.c_str());
        return true;
    });
}

}  // namespace pelk
