/*
 * Checks the note reducer as a pure function: a state and an action go in, and the returned state
 * is compared as a whole. This shows both what an action changes and what it must leave alone.
 */
#include "pelk_video_paly/biz/note/note_reducer.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/note/note_actions.h"

namespace pelk {
namespace {

// Stands for an action the note reducer does not handle; such an action must return the state
// unchanged.
struct NotANoteAction {};

// A slice of a video whose note document is open, every field off its default.
class NoteReducerTest : public ::testing::Test {
protected:
    // With no field at its default, a field that is wrongly reset shows up in the comparisons. A
    // field added to NoteState needs a non-default value here too.
    NoteState open{
        .fid = "f1",
        .checked = true,
        .supportContent = true,
        .active = true,
        .noteId = "n1",
        .loadState = LoadState::content,
        .tips = "笔记创建失败，请稍后重试",
        .newCreate = true,
        .firstLoad = true,
        .timeBlocks = {{12, "第一段"}},
    };
};

TEST_F(NoteReducerTest, StartsIdleAndEmpty) {
    const auto s = NoteState::initialState();
    EXPECT_EQ(s.fid, "");
    EXPECT_EQ(s.noteId, "");
    EXPECT_EQ(s.tips, "");
    EXPECT_EQ(s.loadState, LoadState::idle);
    EXPECT_FALSE(s.checked || s.supportContent || s.active || s.newCreate || s.firstLoad);
    EXPECT_TRUE(s.timeBlocks.empty());
    EXPECT_FALSE(s.hasNote());
}

TEST_F(NoteReducerTest, UpdateReplacesOnlyWhatItCarries) {
    EXPECT_EQ(noteReducer(open, NoteUpdateAction{}), open);

    // An explicit false counts as carried, so it must not be mistaken for a field left out.
    const auto closed = noteReducer(open, NoteUpdateAction{.active = false});
    auto expected = open;
    expected.active = false;
    EXPECT_EQ(closed, expected);

    // Likewise an empty list replaces the marks, whereas leaving the list out keeps them.
    const auto marks = noteReducer(open, NoteUpdateAction{.timeBlocks = std::vector<NoteTimeBlock>{}});
    EXPECT_TRUE(marks.timeBlocks.empty());
    EXPECT_EQ(marks.noteId, "n1");
}

TEST_F(NoteReducerTest, ResetForgetsTheVideosNote) {
    EXPECT_TRUE(open.hasNote());
    EXPECT_EQ(noteReducer(open, NotANoteAction{}), open);
    const auto s = noteReducer(open, NoteResetAction{});
    EXPECT_EQ(s, NoteState::initialState());
    EXPECT_FALSE(s.hasNote());
}

TEST(NoteTimeBlockTest, EqualBlocksShareTheirHash) {
    const NoteTimeBlock a{12, "第一段"};
    const NoteTimeBlock b{12, "第一段"};
    EXPECT_EQ(a, b);
    // Only equal blocks are held to a hash rule; different blocks may collide, so their hashes are
    // not compared.
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_NE(a, (NoteTimeBlock{13, "第一段"}));
    EXPECT_NE(a, (NoteTimeBlock{12, "第二段"}));
}

}  // namespace
}  // namespace pelk
