/*
 * Checks that an extra block is an object and discards its contents.
 */
#include "pelk_video_paly/model/extra.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

Extra Extra::fromJson(const Json& json) {
    json_field::requireObject(json, "Extra");
    return {};
}

}  // namespace pelk
