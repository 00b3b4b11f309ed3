/*
 * Pins the statistic descriptors of the AI summary: their literal field values, the names shared
 * by exposure and click events, and the single instance behind an accessor.
 */
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"

#include <gtest/gtest.h>

namespace pelk {
namespace ai_summary_stat_test {

TEST(AISummaryStatTest, ProtocolSpellingsAndSharedNamesAreKept) {
    // The odd spellings here and in "settting" are the values actually reported. Correcting them
    // in the code would change the data sent, and these checks would fail.
    EXPECT_EQ(AISummaryStat::clickSectionCopy(),
              (Stat{.arg1 = "ai_summary_section_copy", .c = "ai_summary", .d = "ssection_copy"}));
    EXPECT_EQ(AISummaryStat::clickPreviewAiSectionSwitch().c, "settting");
    // Pairs that differ only in the event kind.
    const std::pair<const Stat&, const Stat&> pairs[] = {
        {AISummaryStat::expoGeneration(), AISummaryStat::clickGeneration()},
        {AISummaryStat::expoPayguide(), AISummaryStat::clickPayguide()},
        {AISummaryStat::expoError(), AISummaryStat::clickError()},
        {AISummaryStat::expoExportToast(), AISummaryStat::clickExportToast()},
    };
    // Only eventId may differ within a pair; a renamed arg1, c or d has to change on both sides.
    for (const auto& [expo, click] : pairs) {
        SCOPED_TRACE(expo.arg1);
        EXPECT_EQ(expo.eventId, EventId::exposure);
        EXPECT_EQ(click.eventId, EventId::click);
        EXPECT_EQ(expo.arg1, click.arg1);
        EXPECT_EQ(expo.c, click.c);
        EXPECT_EQ(expo.d, click.d);
    }
    EXPECT_EQ(AISummaryStat::customExportResult().eventId, EventId::custom19999);
    EXPECT_EQ(&AISummaryStat::expoPanel(), &AISummaryStat::expoPanel()) << "made once";
}

}  // namespace ai_summary_stat_test
}  // namespace pelk
