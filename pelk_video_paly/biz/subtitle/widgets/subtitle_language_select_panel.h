#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/subtitle/widgets/sub_panel_container.h"

class QScrollArea;

namespace pelk {

class SubtitleListLabelItem;

// The membership tag of an AI subtitle language row: the free-limit tag for a user on
// the free limit who is not a member, the SVIP tag otherwise.
QString aiSubtitleMembershipTag(bool isFreeLimit);

// The language list of the AI subtitle level: one row per code that has a label,
// the chosen one highlighted; picking another calls `onSelect`. The list scrolls once
// it would be taller than 304 px or than the window leaves room for.
class SubtitleLanguageSelectPanel : public SubPanelContainer {
    Q_OBJECT
public:
    static constexpr int kWidth = 184;
    static constexpr int kPadding = 6;
    static constexpr int kMaxListHeight = 304;
    static constexpr int kWindowMargin = 204;

    struct Input {
        QString title;
        std::optional<std::string> selectedLang;
        std::vector<std::string> languages;
        std::function<void()> onBack;
        std::function<void(const std::string&)> onSelect;
        bool showBack = true;
        bool isFreeLimit = false;
        int windowHeight = 0;
    };
    explicit SubtitleLanguageSelectPanel(Input input);

    static int listHeight(int windowHeight, std::size_t count);
    QScrollArea* list() const { return m_list; }
    // The rows in order, with the codes they stand for.
    const std::vector<SubtitleListLabelItem*>& rows() const { return m_rows; }
    const std::vector<std::string>& rowCodes() const { return m_codes; }

private:
    SubtitleLanguageSelectPanel(Input input, QScrollArea* list);

    QScrollArea* m_list;
    std::vector<SubtitleListLabelItem*> m_rows;
    std::vector<std::string> m_codes;
};

}  // namespace pelk
