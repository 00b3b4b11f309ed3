/*
 * Resolves both credentials the same way, a variable at run time winning over the value compiled
 * in.
 */
#include "brel_uploader/brel_settings.h"

#include <cstdlib>

#ifndef PELK_BREL_BUSINESS_ID
#define PELK_BREL_BUSINESS_ID ""
#endif
#ifndef PELK_BREL_APP_SECRET
#define PELK_BREL_APP_SECRET ""
#endif

namespace brel {
namespace {
std::string settingOf(const char* name, const char* built) {
    const char* fromEnvironment = std::getenv(name);
    // A variable set to an empty string still wins: only a null result falls back.
    return fromEnvironment ? fromEnvironment : built;
}
}  // namespace

BrelSettings BrelSettings::fromEnvironment() {
    return {settingOf("PELK_BREL_BUSINESS_ID", PELK_BREL_BUSINESS_ID),
            settingOf("PELK_BREL_APP_SECRET", PELK_BREL_APP_SECRET)};
}

}  // namespace brel
