#pragma once

#include "pelk_video_paly/apis/interceptor.h"

namespace pelk {

// Stamps every request with the product's common query keys.
class PreHandleInterceptor : public Interceptor {
public:
    toolkit::Task<void> onRequest(RequestOptions& request) override;
    // "trov_param_str", "fr", "pr", "ve": a key the caller gave keeps its place with our value.
    static void setTrovParams(RequestOptions& request);
};

}  // namespace pelk
