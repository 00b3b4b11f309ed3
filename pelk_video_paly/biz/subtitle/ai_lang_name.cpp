/*
 * Translates AI subtitle language codes into Chinese labels through a fixed table.
 */
#include "pelk_video_paly/biz/subtitle/ai_lang_name.h"

#include <utility>

namespace pelk {

// Compares the whole code, case included: "cn" gives 中文 and "cn_henanese" gives 河南话, but "CN" or
// an empty code gives nullopt. The subtitle check drops a default language that has no entry here.
std::optional<std::string> aiLangName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"cn", "中文"},
        {"en", "英文"},
        {"ja", "日语"},
        {"ko", "韩语"},
        {"ru", "俄语"},
        {"ar", "阿拉伯语"},
        {"fr", "法语"},
        {"es", "西班牙语"},
        {"vi", "越南语"},
        {"de", "德语"},
        {"it", "意大利语"},
        {"cn_cantonese", "粤语"},
        {"cn_uyghur", "维语"},
        {"cn_tibetan", "藏语"},
        {"mix_cn_en", "中英混合"},
        {"cn_xinanese", "西南官话"},
        {"cn_henanese", "河南话"},
    };
    for (const auto& [key, label] : kNames)
        if (code == key) return std::string(label);
    return std::nullopt;
}

}  // namespace pelk
