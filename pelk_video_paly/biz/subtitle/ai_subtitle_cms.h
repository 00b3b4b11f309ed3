#pragma once

#include <string>

namespace pelk {

// The remote switches of AI subtitles.
struct AISubtitleCMS {
    // Base address of the AI subtitle service; read once and kept for the window's life.
    static std::string aiSubtitleHost();
    // Read at every use, so the service can be switched off under a running window.
    static bool aiSubtitleEnable();
    // The bilingual setting of a user who never changed it; read once.
    static bool bilingualEnable();
    // Whether choosing a translation first asks for the plain language again; read at
    // every use.
    static bool forceReSelectDefaultLanguageEnable();
};

}  // namespace pelk
