#include "pelk_video_paly/model/subtitle_data/subtitle_font_size.h"

#include <array>
#include <utility>

namespace pelk {

double SubtitleFontSize::textFontSize(const std::string& key, bool large, bool bilingual) {
    using Table = std::array<std::pair<const char*, double>, 4>;
    static constexpr Table kNormal{{{"small", 15}, {"default", 20}, {"middle", 28}, {"large", 38}}};
    static constexpr Table kLarge{{{"small", 18}, {"default", 28}, {"middle", 38}, {"large", 48}}};
    // Two lines of text need the small size a little larger to stay readable.
    static constexpr Table kLargeBilingual{{{"small", 20}, {"default", 28}, {"middle", 38}, {"large", 48}}};
    const Table& table = !large ? kNormal : bilingual ? kLargeBilingual : kLarge;
    for (const auto& [name, size] : table)
        if (key == name) return size;
    return 28;
}

}  // namespace pelk
