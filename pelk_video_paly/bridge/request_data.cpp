/*
 * Reads text values out of a request's JSON data and turns them into numbers where needed.
 * requestNumber goes through requestText, so the text "1.5" yields 1.5, a JSON number 1.5 raises
 * TypeError, and the text "abc" raises FormatError.
 */
#include "pelk_video_paly/bridge/request_data.h"

#include <QString>
#include <cmath>

#include "toolkit/core/errors.h"

namespace pelk {

std::string requestText(const toolkit::Json& data, const char* key) {
    const auto it = data.is_object() ? data.find(key) : data.end();
    if (!data.is_object() || it == data.end() || !it->is_string())
        throw toolkit::TypeError(std::string("the request needs a text ") + key);
    return it->get<std::string>();
}

double requestNumber(const toolkit::Json& data, const char* key) {
    const std::string text = requestText(data, key);
    bool ok = false;
    const double value = QString::fromStdString(text).toDouble(&ok);
    // Infinity and NaN parse, but no position, speed or volume can be one.
    if (!ok || !std::isfinite(value))
        throw toolkit::FormatError(std::string(key) + " is not a finite number");
    return value;
}

}  // namespace pelk
