/*
 * Moves the four optional display settings between the struct, JSON and text. An empty field means
 * not set: fromJson makes one from a missing or null member and toJson writes it back as null, so
 * emptiness survives the round trip. Defaults come in only through withDefaults, a separate step
 * that fromJson does not take.
 */
#include "vell_video_plugin/component/barrage/barrage_show_config.h"

#include "toolkit/core/errors.h"

namespace vell {

namespace {

std::optional<double> realMember(const toolkit::Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_number())
        throw toolkit::TypeError(std::string("show config \"") + key + "\" is not a number");
    return it->get<double>();
}

toolkit::Json orNull(const std::optional<double>& v) {
    return v ? toolkit::Json(*v) : toolkit::Json(nullptr);
}

std::string orNullText(const std::optional<double>& v) {
    // to_string prints six decimals, so 0.85 reads 0.850000.
    return v ? std::to_string(*v) : "null";
}

}  // namespace

BarrageShowConfig BarrageShowConfig::withDefaults(const std::optional<BarrageShowConfig>& config) {
    const auto d = makeDefault();
    if (!config) return d;
    // Presence decides, not the value: a stored alpha of 0.0 stays 0.0, while an empty fontSize
    // becomes 16.0.
    return {config->alpha ? config->alpha : d.alpha, config->fontSize ? config->fontSize : d.fontSize,
            config->areaRatio ? config->areaRatio : d.areaRatio, config->speed ? config->speed : d.speed};
}

BarrageShowConfig BarrageShowConfig::fromJson(const toolkit::Json& json) {
    if (!json.is_object()) throw toolkit::TypeError("show config is not an object");
    return {realMember(json, "alpha"), realMember(json, "fontSize"), realMember(json, "areaRatio"),
            realMember(json, "speed")};
}

toolkit::Json BarrageShowConfig::toJson() const {
    return {{"alpha", orNull(alpha)},
            {"fontSize", orNull(fontSize)},
            {"areaRatio", orNull(areaRatio)},
            {"speed", orNull(speed)}};
}

std::string BarrageShowConfig::toString() const {
    return "BarrageShowConfig{alpha: " + orNullText(alpha) + ", fontSize: " + orNullText(fontSize) +
           ", areaRatio: " + orNullText(areaRatio) + ", speed: " + orNullText(speed) + "}";
}

}  // namespace vell
