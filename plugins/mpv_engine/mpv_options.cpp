#include "plugins/mpv_engine/mpv_options.h"

#include <QString>
#include <cmath>
#include <functional>
#include <map>

namespace plugins::mpv {

namespace {

std::optional<double> finiteNumber(const std::string& text) {
    bool ok = false;
    const double v = QString::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> wholeNumber(const std::string& text) {
    bool ok = false;
    const auto v = QString::fromStdString(text).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<bool> switchValue(const std::string& text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

// A track index, -1 for none: mpv numbers tracks of each kind from 1.
std::optional<PropertyValue> trackChoice(const std::string& text) {
    const auto index = wholeNumber(text);
    if (!index || *index < -1) return std::nullopt;
    if (*index == -1) return PropertyValue(std::string("no"));
    return PropertyValue(*index);
}

using Mapping = std::function<std::optional<PropertyWrite>(const std::string&)>;

const std::map<std::string, Mapping>& allowList() {
    static const auto preciseSeek = [](const std::string& v) -> std::optional<PropertyWrite> {
        const auto on = switchValue(v);
        if (!on) return std::nullopt;
        return PropertyWrite{"hr-seek", std::string(*on ? "yes" : "no")};
    };
    static const std::map<std::string, Mapping> table{
        {"rw.instance.set_playback_speed",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             const auto speed = finiteNumber(v);
             if (!speed || *speed < 0.01 || *speed > 100.0) return std::nullopt;
             return PropertyWrite{"speed", *speed};
         }},
        {"rw.instance.precise_seek", preciseSeek},
        {"rw.instance.enable_precise_seek", preciseSeek},
        {"rw.instance.select_audio",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             auto track = trackChoice(v);
             if (!track) return std::nullopt;
             return PropertyWrite{"aid", std::move(*track)};
         }},
        {"rw.instance.select_subtitle",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             auto track = trackChoice(v);
             if (!track) return std::nullopt;
             return PropertyWrite{"sid", std::move(*track)};
         }},
        {"rw.instance.subtitle_time_diff_ms",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             const auto ms = wholeNumber(v);
             if (!ms) return std::nullopt;
             return PropertyWrite{"sub-delay", static_cast<double>(*ms) / 1000.0};
         }},
        {"rw.instance.full_screen",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             const auto on = switchValue(v);
             if (!on) return std::nullopt;
             return PropertyWrite{"fullscreen", *on};
         }},
    };
    return table;
}

bool isHeaderNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::optional<PropertyWrite> propertyForOption(const std::string& key, const std::string& value) {
    const auto& table = allowList();
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second(value);
}

std::vector<std::string> headerFields(const toolkit::Json& headers) {
    std::vector<std::string> out;
    if (!headers.is_object()) return out;
    for (const auto& [name, value] : headers.items()) {
        if (!value.is_string() || name.empty()) continue;
        const auto text = value.get<std::string>();
        if (!std::all_of(name.begin(), name.end(), isHeaderNameChar)) continue;
        if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) continue;
        out.push_back(name + ": " + text);
    }
    return out;
}

}  // namespace plugins::mpv
