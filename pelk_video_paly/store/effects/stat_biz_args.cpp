/*
 * Builds the statistics arguments that describe the current video, and prints JSON values in the
 * unquoted form used there. Without file information the file's own fields become empty texts, so
 * the set of keys stays the same.
 */
#include "pelk_video_paly/store/effects/stat_biz_args.h"

#include <sstream>

namespace pelk {

std::string statText(const toolkit::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ", ";
            first = false;
            // Nested maps and lists go through the same function, so texts inside them are
            // unquoted as well.
            out += key + ": " + statText(item);
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ", ";
            first = false;
            out += statText(item);
        }
        return out + "]";
    }
    if (value.is_number_float()) {
        // Whole reals keep their ".0", as the service's own logs write them.
        std::ostringstream text;
        const double real = value.get<double>();
        text << real;
        auto s = text.str();
        // The stream prints six significant digits: 2.0 comes out as "2" and becomes "2.0", while
        // 1234567.0 is already "1.23457e+06" and stays. The "n" in the search keeps "nan" and
        // "inf" from gaining a ".0".
        if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
        return s;
    }
    // Integers, booleans and null are left for here, where their JSON text serves as it is.
    return value.dump();
}

toolkit::Json statBizArgs(const StatBizInputs& inputs) {
    const auto& info = inputs.fileInfo;
    toolkit::Json out = toolkit::Json::object();
    // An empty series id counts as no collection, the same as an absent one.
    out["is_collection"] = inputs.seriesId && !inputs.seriesId->empty() ? "1" : "0";
    out["collection_title"] = inputs.seriesName;
    out["file_id"] = info ? info->fid.value_or("") : "";
    out["file_type"] = "video";
    out["title"] = info ? info->fileName.value_or("") : "";
    out["format"] = info ? info->formatType.value_or("") : "";
    out["file_source"] = info ? info->fileSource.value_or("") : "";
    out["file_struct"] = info ? statText(info->fileStruct) : "";
    // Sent as text, and "0" until the player is prepared, whatever durationInSeconds holds.
    out["duration"] = inputs.isPrepared ? std::to_string(inputs.durationInSeconds) : "0";
    return out;
}

}  // namespace pelk
