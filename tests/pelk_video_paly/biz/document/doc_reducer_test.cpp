/*
 * Checks that the document reducer yields the initial slice for a reset and for an unrelated
 * action, and that the document middleware passes actions through. The second test builds a small
 * store with the middleware between two recorders and compares the addresses they saw.
 */
#include "pelk_video_paly/biz/document/doc_reducer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk_video_paly/biz/document/doc_actions.h"
#include "pelk_video_paly/biz/document/doc_middleware.h"
#include "toolkit/store/store.h"

namespace pelk {
namespace {

struct Counted {
    int n = 0;
};

struct NotADocAction {};

TEST(DocReducerTest, ResetGivesTheEmptySlice) {
    EXPECT_EQ(docReducer(DocState::initialState(), DocStateResetAction{}), DocState::initialState());
    EXPECT_EQ(docReducer(DocState::initialState(), NotADocAction{}), DocState::initialState());
}

TEST(DocMiddlewareTest, HandsEveryActionOnUnchanged) {
    struct State {
        int count = 0;
    };
    // Addresses are enough here because the dispatched action is a local that outlives the
    // comparison.
    std::vector<const void*> seen;
    // Records what reaches the links before and after it.
    toolkit::Middleware<State> recorder = [&](auto&, const toolkit::ActionRef& a, const auto& next) {
        if (const auto* c = a.as<Counted>()) seen.push_back(c);
        next(a);
    };
    toolkit::Store<State> store(
        [](const State& s, const toolkit::ActionRef& a) {
            const auto* c = a.as<Counted>();
            return c ? State{s.count + c->n} : s;
        },
        State{}, {recorder, docMiddlware<State>(), recorder});

    const Counted action{2};
    store.dispatch(action);
    store.dispatch(NotADocAction{});

    // One Counted action passes both recorders, giving two entries; NotADocAction fails the cast
    // and adds none.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], seen[0]);  // the very action it was given, not a copy
    EXPECT_EQ(store.state().count, 2);
}

}  // namespace
}  // namespace pelk
