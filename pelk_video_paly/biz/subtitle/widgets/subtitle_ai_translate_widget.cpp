/*
 * Builds the AI level of the pop-up in one pass from a snapshot of the subtitle slice: first the
 * subtitle in the video's language, then a translation, then the rows that lead to other levels.
 * Existing items and mere proposals look alike but report different clicks. Nothing is refreshed
 * later, since the owner makes a new widget when the state changes. Clicks go to the owner by
 * reference, so it must outlive the panel.
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_ai_translate_widget.h"

#include <QVBoxLayout>

#include "pelk_video_paly/biz/subtitle/ai_lang_name.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_language_select_panel.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"

namespace pelk {
namespace {

// The label of a code; none for a code without one, whose row is then left out.
std::optional<QString> labelOf(const std::optional<std::string>& code) {
    if (!code || code->empty()) return std::nullopt;
    const auto name = aiLangName(*code);
    if (!name || name->empty()) return std::nullopt;
    return QString::fromStdString(*name);
}

std::optional<QString> pairLabel(const std::optional<std::string>& source,
                                 const std::optional<std::string>& target) {
    const auto from = labelOf(source);
    const auto to = labelOf(target);
    // One unknown name drops the whole pair, and with it the row.
    if (!from || !to) return std::nullopt;
    return *from + QStringLiteral(" > ") + *to;
}

bool isShownItem(const AISubtitleItemPtr& item, std::int64_t subtitleIndex) {
    return item->subtitleInfo->index >= 0 && item->subtitleInfo->index == subtitleIndex;
}

QString generatingStatus(const AISubtitleItem& item) {
    return item.status == kAITaskGenerating ? QStringLiteral("生成中") : QString();
}

}  // namespace

// Makes the body up front, because the base class needs it before m_body can be set.
SubtitleAITranslateWidget::SubtitleAITranslateWidget(SubtitleAIPanelObserver& owner,
                                                     const VideoSubtitleState& slice)
    : SubtitleAITranslateWidget(owner, slice, new QWidget) {}

SubtitleAITranslateWidget::SubtitleAITranslateWidget(SubtitleAIPanelObserver& owner,
                                                     const VideoSubtitleState& slice, QWidget* body)
    : SubPanelContainer(
          QStringLiteral("AI字幕"), [&owner] { owner.onAiSubtitleBackClicked(); }, kWidth, body,
          !slice.onlyExistAISubtitle()),
      m_body(body) {
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    // Keeps the body at the size its rows ask for; the base class fits the panel around that.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const AISubtitleData empty;
    const AISubtitleData& ai = slice.aiSubtitleData ? *slice.aiSubtitleData : empty;
    const std::int64_t index = slice.subtitleIndex;
    const QString tag = aiSubtitleMembershipTag(ai.isFreeLimit());
    const auto curDefault = ai.curDefaultLang();

    // The callback shares ownership of the item, so the item lives as long as its row.
    const auto itemRow = [&](const AISubtitleItemPtr& item, const QString& text) {
        const bool selected = isShownItem(item, index);
        // A click on the subtitle already shown changes nothing.
        addRow(
            new SubtitleListLabelItem(text, selected, tag, generatingStatus(*item), [&owner, item, selected] {
                if (!selected) owner.onAISubtitleItemClicked(item);
            }));
    };
    // A proposal has no item yet, so it is never selected and carries no status; the owner makes
    // the item on a click.
    const auto proposalRow = [&](const QString& text, const std::string& code, bool translate) {
        addRow(new SubtitleListLabelItem(text, false, tag, {}, [&owner, code, translate] {
            owner.onAISubtitleRecommendLangClicked(code, translate);
        }));
    };

    if (ai.defaultItem) {
        if (const auto text = labelOf(ai.defaultItem->lang)) itemRow(ai.defaultItem, *text);
    } else {
        // The user's history goes before the server's choice. With neither there is no label and
        // no row.
        const std::string proposal =
            ai.hasHistoryDefault() ? *ai.historyDefaultLang : ai.serverDefaultLang.value_or(std::string());
        if (const auto text = labelOf(proposal)) proposalRow(*text, proposal, false);
    }
    if (ai.transItem) {
        if (const auto text = pairLabel(curDefault, ai.transItem->lang)) itemRow(ai.transItem, *text);
    } else if (curDefault) {
        // The target is the last one used, else "cn". With source "en" and no history the row
        // proposes en to cn; with source "cn" no target is left and the row is omitted.
        std::optional<std::string> target = ai.historyTransLang;
        if (!target && *curDefault != "cn") target = "cn";
        if (const auto text = pairLabel(curDefault, target)) proposalRow(*text, *target, true);
    }
    const auto arrowRow = [&](const char* title, bool arrow, std::function<void()> onTap) {
        addRow(new SubtitleListArrowItem(QString::fromUtf8(title), kRowWidth, false, std::nullopt, arrow,
                                         std::move(onTap)));
    };
    arrowRow("自动翻译", true, [&owner] { owner.onReselectTranslateClicked(); });
    // Hidden only when the server named a default and the configuration does not force the choice
    // to be offered.
    if (!(ai.hasServerDefault() && !AISubtitleCMS::forceReSelectDefaultLanguageEnable()))
        arrowRow("重选视频语言", true, [&owner] { owner.onReselectDefaultClicked(); });
    // An AI-only video opens on this level instead of the main one, so settings and closing are
    // offered here too.
    if (slice.onlyExistAISubtitle() && index > 0) {
        arrowRow("字幕设置", true, [&owner] { owner.onSubtitleSettingsClicked(); });
        arrowRow("关闭字幕", false, [&owner] { owner.handleCloseEntryClicked(); });
    }
    // The base class measured the body while it was still empty, so both sizes are set again now
    // that the rows are in.
    body->adjustSize();
    setFixedHeight(kHeaderHeight + kDividerHeight + body->height());
}

void SubtitleAITranslateWidget::addRow(SubtitleRow* row) {
    // A minimum width of 0 means the row set no width of its own; other rows keep theirs.
    if (row->minimumWidth() == 0) row->setFixedWidth(kRowWidth);
    m_body->layout()->addWidget(row);
    m_rows.push_back(row);
}

// Lists the texts in display order; a row of another kind would be left out.
std::vector<QString> SubtitleAITranslateWidget::rowTexts() const {
    std::vector<QString> out;
    for (SubtitleRow* row : m_rows) {
        if (auto* label = qobject_cast<SubtitleListLabelItem*>(row))
            out.push_back(label->text());
        else if (auto* arrow = qobject_cast<SubtitleListArrowItem*>(row))
            out.push_back(arrow->title());
    }
    return out;
}

}  // namespace pelk
