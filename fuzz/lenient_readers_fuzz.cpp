// The lenient readers, which must map every value to one of their own kind and never
// throw: applied to the decoded value, to each of its members, and to the raw text.
#include "fuzz/fuzz_support.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"

namespace {

using pelk::Json;
using pelk::Tools;

void readAll(const Json& value) {
    (void)Tools::parseString(value);
    (void)Tools::parseInt(value);
    (void)Tools::parseDouble(value);
    (void)Tools::parseDouble(value, 40.0);
    (void)Tools::parseBool(value);
    (void)Tools::parseBool(value, true);
    (void)Tools::parseMap(value);
    (void)Tools::parseJsonMap(value);
    (void)Tools::parseList(value);
    (void)Tools::parseStringList(value);
    (void)pelk::tryJSONEncode(value);
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            (void)pelk::ToolsExt::getString(value, key);
            (void)pelk::ToolsExt::getInt(value, key);
            (void)pelk::ToolsExt::getBool(value, key);
            (void)pelk::ToolsExt::getDouble(value, key);
            (void)pelk::ToolsExt::getList(value, key);
            (void)pelk::ToolsExt::getJsonMap(value, key);
            (void)pelk::second(Tools::parseInt(item));
            (void)pelk::cost(Tools::parseInt(item));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzsupport::text(data, size);
    (void)Tools::tryParseInt(text);
    readAll(Json(text));
    try {
        (void)pelk::StringUtils::base64Decode(text);
    } catch (const toolkit::FormatError&) {
    }
    if (const auto value = pelk::tryJSONDecode(text)) {
        readAll(*value);
        if (value->is_structured()) {
            for (const auto& item : *value) readAll(item);
        }
    }
    return 0;
}
