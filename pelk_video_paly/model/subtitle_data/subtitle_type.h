#pragma once

#include <string>

namespace pelk {

// Where a subtitle track comes from. `inline` is a keyword in C++, hence the underscore;
// the text form keeps the plain name.
enum class SubtitleType { inline_, extenal, ai };

// The name statistics records carry as the track's "type".
inline std::string subtitleTypeName(SubtitleType type) {
    switch (type) {
        case SubtitleType::inline_:
            return "inline";
        case SubtitleType::extenal:
            return "extenal";
        case SubtitleType::ai:
            return "ai";
    }
    return "inline";
}

}  // namespace pelk
