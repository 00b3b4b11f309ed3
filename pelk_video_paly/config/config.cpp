/*
 * Builds the address sets and keeps the selected one in a function-local static. That static
 * starts as production on first use, so env() works before setEnv is called. A later setEnv
 * assigns to the same object, so references obtained earlier show the new addresses.
 */
#include "pelk_video_paly/config/config.h"

#include <cstdlib>

namespace pelk {

namespace {

std::string withoutTrailingSlash(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

std::string fromProcessEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to empty text counts as unset and takes the fallback.
    return withoutTrailingSlash(value != nullptr && *value != '\0' ? value : fallback);
}

Env makeEnv(const std::string& cloud, const std::string& note, const std::string& web,
            const std::string& noteWeb) {
    // Slashes are stripped before one is added, so a web address with none, one or several at its
    // end comes out with exactly one.
    return Env{cloud, note, withoutTrailingSlash(web) + "/",
               withoutTrailingSlash(noteWeb) + Config::kNotePagePath};
}

Env& selected() {
    static Env env = Config::production();
    return env;
}

}  // namespace

Env Config::production() {
    return makeEnv("https://drive-api.pelkcloud.com", "https://ai-api.pelkcloud.com",
                   "https://drive.pelkcloud.com", "https://drive.pelkcloud.com");
}

Env Config::preRelease() {
    return makeEnv("https://pre-drive-api.pelkcloud.com", "https://pre-ai-api.pelkcloud.com",
                   "https://pre-drive.pelkcloud.com", "https://pre-drive.pelkcloud.com");
}

Env Config::daily() {
    // Without settings the test environment points at a local stand-in, never at a
    // real host.
    const char* local = "http://127.0.0.1:8931";
    return makeEnv(
        fromProcessEnv("PELK_DAILY_CLOUD_HOST", local), fromProcessEnv("PELK_DAILY_NOTE_HOST", local),
        fromProcessEnv("PELK_DAILY_WEB_HOST", local), fromProcessEnv("PELK_DAILY_NOTE_WEB_HOST", local));
}

// An absent name equals none of the texts, so it selects production, as an unknown name does.
void Config::setEnv(const std::optional<std::string>& name) {
    if (name == "dev" || name == "daily") {
        selected() = daily();
    } else if (name == "pre") {
        selected() = preRelease();
    } else {
        selected() = production();
    }
}

const Env& Config::env() {
    return selected();
}

}  // namespace pelk
