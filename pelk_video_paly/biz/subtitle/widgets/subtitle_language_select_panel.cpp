/*
 * Builds the panel listing AI subtitle languages and sizes it to its contents. The public
 * constructor creates the scroll list and passes it to the private one, since the base container
 * needs it as its body. Rows go in first; the list's height then follows from the rows kept, and
 * the panel's height from the list.
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_language_select_panel.h"

#include <QScrollArea>

#include "pelk_video_paly/biz/subtitle/ai_lang_name.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

QString aiSubtitleMembershipTag(bool isFreeLimit) {
    const bool member = store().state().user.isSVipOrPlus();
    return isFreeLimit && !member ? QStringLiteral("assets/images/video_player/label_free_limit.png")
                                  : QStringLiteral("assets/images/video_player/label_svip.png");
}

// Five rows want 5 * 38 + 12 = 202 px; a window of 400 px leaves 400 - 204 = 196, so the list gets
// 196 and scrolls. A window under 204 px would give a negative height, hence the floor of 0.
int SubtitleLanguageSelectPanel::listHeight(int windowHeight, std::size_t count) {
    const int rows = SubtitleRow::kHeight * static_cast<int>(count) + 2 * kPadding;
    return std::max(0, std::min({windowHeight - kWindowMargin, kMaxListHeight, rows}));
}

SubtitleLanguageSelectPanel::SubtitleLanguageSelectPanel(Input input)
    : SubtitleLanguageSelectPanel(std::move(input), new SubtitleScroll(kWidth, kPadding)) {}

SubtitleLanguageSelectPanel::SubtitleLanguageSelectPanel(Input input, QScrollArea* list)
    : SubPanelContainer(input.title, input.onBack, kWidth, list, input.showBack), m_list(list) {
    auto* scroll = static_cast<SubtitleScroll*>(list);
    const QString tag = aiSubtitleMembershipTag(input.isFreeLimit);
    for (const std::string& code : input.languages) {
        // The service may list a code we have no name for: it is left out rather than
        // shown as a blank row.
        const auto name = aiLangName(code);
        if (!name || name->empty()) continue;
        const bool selected = input.selectedLang == code;
        auto onSelect = input.onSelect;
        auto* row = new SubtitleListLabelItem(QString::fromStdString(*name), selected, tag, {},
                                              [onSelect, code, selected] {
                                                  if (!selected && onSelect) onSelect(code);
                                              });
        scroll->addRow(row);
        // m_rows and m_codes grow together, so one index serves both; skipped codes appear in
        // neither.
        m_rows.push_back(row);
        m_codes.push_back(code);
    }
    scroll->setBoxHeight(listHeight(input.windowHeight, m_rows.size()));
    setFixedHeight(kHeaderHeight + kDividerHeight + scroll->height());
}

}  // namespace pelk
