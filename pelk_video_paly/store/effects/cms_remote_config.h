#pragma once

#include "pelk_video_paly/store/effects/remote_config.h"

namespace pelk {

// Remote configuration read from the settings that arrive with the user information.
class CmsRemoteConfig : public RemoteConfig {
public:
    toolkit::Json getValue(const std::string& key) const override;
};

}  // namespace pelk
