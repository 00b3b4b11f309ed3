#pragma once

#include <string>

namespace brel {

// The monitoring SDK's credentials. They come from the environment
// (PELK_BREL_BUSINESS_ID, PELK_BREL_APP_SECRET) or else from the build settings of
// the same names; both are empty unless a release build sets them, and the secret is
// never logged or sent anywhere but to the SDK's initialisation.
struct BrelSettings {
    std::string businessId;
    std::string appSecret;

    static BrelSettings fromEnvironment();
};

}  // namespace brel
