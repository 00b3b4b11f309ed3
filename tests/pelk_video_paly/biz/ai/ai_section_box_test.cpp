/*
 * Hands one AiSectionBox a task at a time through setTask and reads back the body it chose, the
 * row's text, its height at a width of 322 and the statistics it sent. Tasks are made by aiTaskOf
 * from raw type and status codes, not parsed from a reply. The box sits alone in a shown window,
 * outside the tab's list, so heights are asked for with heightForWidth. Only the retry case needs
 * the store and the fake service as well.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "tests/pelk_video_paly/biz/ai/ai_sections_env.h"
#include "tests/support/wait_for.h"

namespace pelk {
namespace ai_section_box_test {

using testenv::aiTaskOf;

// Raw type codes as aiTaskOf takes them. It also builds the task id from them, so kAbstract
// becomes "v1_102", the id the retry case looks for.
constexpr int kTranscript = 101;
constexpr int kAbstract = 102;
constexpr int kMindMap = 103;
constexpr int kChapters = 104;

class AiSectionBoxTest : public testenv::AISummaryTest {
protected:
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* content = new QLabel(QStringLiteral("content"));
    // Built from the two members above, so it must stay declared after them.
    AiSectionBox* box = new AiSectionBox(content, window.get());

    AiSectionBoxTest() {
        window->resize(322, 400);
        // The box gets a width but no height, because the cases ask heightForWidth and never read
        // the geometry.
        box->setGeometry(0, 0, 322, 0);
        window->show();
    }
    std::size_t exposures(const char* arg1) { return env.stats("fact.exposure", arg1).size(); }
};

// One box goes through all the statuses in turn, so a row left behind by one case would fail the
// next.
TEST_F(AiSectionBoxTest, EachStatusShowsItsRowAtTheTypesHeight) {
    using Body = AiSectionBox::Body;
    struct Case {
        const char* name;
        int type;
        int status;
        std::string msg;
        Body body;
        QString text;
        int height;
        bool retry;
    };
    // Status 1 is running, 2 finished, 3 failed, 4 not supported and 0 not there yet. A message
    // from the server replaces the type's own wording, and only status 3 offers a retry. Loading
    // and failure rows share one height per type: 94 for the abstract, 198 for the transcript, 169
    // for the mind map and the chapters.
    const std::vector<Case> cases = {
        {"a running abstract with a server message", kAbstract, 1, "排队中", Body::loading, "排队中", 94,
         false},
        {"a running transcript", kTranscript, 1, "", Body::loading, "文稿原文生成中，预计5-20分钟", 198,
         false},
        {"a running mind map", kMindMap, 1, "", Body::loading, "思维导图生成中，预计5-20分钟", 169, false},
        {"failed chapters without a message", kChapters, 3, "", Body::badCase, "当前视频暂不支持生成分段总结",
         169, true},
        {"the same chapters not supported", kChapters, 4, "", Body::badCase, "当前视频暂不支持生成分段总结",
         169, false},
        {"a failed abstract with a message", kAbstract, 3, "服务繁忙", Body::badCase, "服务繁忙", 94, true},
        {"a task not there yet", kAbstract, 0, "", Body::empty, "", 0, false},
        {"a finished task", kAbstract, 2, "", Body::content, "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The C++ type is the abstract's in every case, even for a transcript code, so the
        // expected text and height can only follow from the codes inside the task.
        box->setTask(aiTaskOf<AIFullTextAbstractTask>(c.type, c.status, {}, c.msg));
        EXPECT_EQ(box->body(), c.body);
        // Asks whether the content would show if the box did, so the answer does not depend on the
        // box being on screen.
        EXPECT_EQ(content->isVisibleTo(box), c.body == Body::content);
        if (c.body == Body::loading) {
            auto* row = qobject_cast<AiSectionLoading*>(box->row());
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->text(), c.text);
            EXPECT_EQ(box->heightForWidth(322), c.height);
        } else if (c.body == Body::badCase) {
            auto* row = qobject_cast<AiSectionBadCase*>(box->row());
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->text(), c.text);
            EXPECT_EQ(row->retry() != nullptr, c.retry);
            EXPECT_EQ(box->heightForWidth(322), c.height);
        } else if (c.body == Body::content) {
            EXPECT_EQ(box->heightForWidth(322), content->sizeHint().height());
        } else {
            // The type's height belongs to the loading and failure rows only: an abstract with
            // status 0 has no row and takes 0, not 94.
            EXPECT_EQ(box->row(), nullptr);
            EXPECT_EQ(box->heightForWidth(322), c.height);
        }
    }
    // No task at all gives `none`, while a task with status 0 gives `empty`. Both take no space,
    // but only the second reports an exposure.
    box->setTask(std::shared_ptr<const AITask>());
    EXPECT_EQ(box->body(), AiSectionBox::Body::none);
    EXPECT_EQ(box->heightForWidth(322), 0) << "an absent task takes no space";
}

TEST_F(AiSectionBoxTest, TheLoadingImageTurnsOnceEveryTwoSecondsForAsLongAsTheRowShows) {
    box->setTask(aiTaskOf<AIFullTextAbstractTask>(kAbstract, 1));
    auto* row = qobject_cast<AiSectionLoading*>(box->row());
    ASSERT_NE(row, nullptr);
    const double start = row->image()->turn();
    testenv::clock().advance(500);
    // 500 of 2000 ms is a quarter turn. After 2000 more the total is 1.25 turns, which turn()
    // gives as 0.25 again.
    EXPECT_NEAR(row->image()->turn() - start, 0.25, 0.01);
    testenv::clock().advance(2000);
    EXPECT_NEAR(row->image()->turn() - start, 0.25, 0.01) << "a full turn later it stands where it stood";
    box->setTask(aiTaskOf<AIFullTextAbstractTask>(kAbstract, 2));
}

TEST_F(AiSectionBoxTest, RetryDispatchesTheRetryOfTheFailedTask) {
    auto failed = aiTaskOf<AIFullTextAbstractTask>(kAbstract, 3);
    // The retry changes the task in the store, so the failed task has to be there as well as in
    // the box.
    testenv::putInStore({.vmFullTextAbstract = VMFullTextAbstract{failed}});
    env.cloud.server.script("POST", "/ai/manuscript/retry", testenv::aiTasksReply({}));
    box->setTask(failed);
    auto* row = qobject_cast<AiSectionBadCase*>(box->row());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->retry(), nullptr);
    QTest::mouseClick(row->retry(), Qt::LeftButton);
    // The request travels on real events, not on the test clock, so advancing the clock would not
    // bring it.
    testenv::detail::settleOnRealEvents([&] { return !env.aiRequests("/ai/manuscript/retry").empty(); },
                                        10000);
    // And its answer comes back before the case ends.
    testenv::settleCloudRequests();
    toolkit::drainPosted();
    ASSERT_EQ(env.aiRequests("/ai/manuscript/retry").size(), 1u);
    EXPECT_EQ(bodyOf(env.aiRequests("/ai/manuscript/retry")[0])["task_ids"], "v1_102");
    // The store held status 3 before the click, so a running task here is the work of the retry.
    EXPECT_TRUE(slice().vmFullTextAbstract->task->isRunning()) << "shown as generating at once";
}

TEST_F(AiSectionBoxTest, ASectionReportsItsExposureOnceWhileItStaysBuilt) {
    // Not there yet: no space, yet seen, with the raw status.
    box->setTask(aiTaskOf<AIFullTextAbstractTask>(kAbstract, 0));
    EXPECT_EQ(box->heightForWidth(322), 0);
    auto seen = env.stats("fact.exposure", "ai_summary_abstract");
    ASSERT_EQ(seen.size(), 1u);
    // The event keeps the status of the first task seen, and the later changes to 1 and 2 send no
    // second one.
    EXPECT_EQ(seen[0]["content_status"], 0);
    box->setTask(aiTaskOf<AIFullTextAbstractTask>(kAbstract, 1));
    box->setTask(aiTaskOf<AIFullTextAbstractTask>(kAbstract, 2));
    EXPECT_EQ(exposures("ai_summary_abstract"), 1u) << "the wrapper stays across changes of the task";
}

TEST_F(AiSectionBoxTest, AnAbsentTaskIsNotASectionSeen) {
    box->setTask(std::shared_ptr<const AITask>());
    EXPECT_EQ(exposures("ai_summary_abstract") + exposures("ai_summary_asr"), 0u);
}

TEST_F(AiSectionBoxTest, TheChaptersExposureCountsItsChapters) {
    box->setTask(aiTaskOf<AISectionSummaryTask>(kChapters, 1));
    auto seen = env.stats("fact.exposure", "ai_summary_section");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["section_num"], 0);
    EXPECT_EQ(seen[0]["content_status"], 1);

    // The first box has already reported its exposure, so the second count needs a box of its own.
    auto* other = new AiSectionBox(new QWidget, window.get());
    other->show();
    other->setTask(aiTaskOf<AISectionSummaryTask>(kChapters, 2, {AISectionSummary{}, AISectionSummary{}}));
    seen = env.stats("fact.exposure", "ai_summary_section");
    ASSERT_EQ(seen.size(), 2u);
    // The number is the size of the task's data: two blank chapters count as 2, and the default
    // data above as 0.
    EXPECT_EQ(seen[1]["section_num"], 2);
}

TEST_F(AiSectionBoxTest, EachRebuildOfTheMindMapReportsItOnTopOfTheExposure) {
    for (int i = 0; i < 3; ++i) box->setTask(aiTaskOf<AIMindTask>(kMindMap, 2));
    const auto seen = env.stats("fact.exposure", "ai_summary_mindmap");
    // Three setTask calls send three rebuild reports, and the first also sends the section's
    // exposure, which makes 3 + 1 = 4 under the same name.
    EXPECT_EQ(seen.size(), 4u);
    for (const auto& s : seen) EXPECT_EQ(s["content_status"], 2);
}

}  // namespace ai_section_box_test
}  // namespace pelk
