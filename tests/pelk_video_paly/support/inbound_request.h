#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"

namespace testenv {

// Sends the window one request from the shell under the id "r1" and returns its
// reply: the whole base_res message, or the text "no reply".
inline toolkit::Json inboundRequest(FakeShell& shell, const std::string& event, const toolkit::Json& data) {
    const auto before = shell.sent().size();
    testenv::waitFor(
        shell.call("base_req", toolkit::Json{{"id", "r1"}, {"event", event}, {"data", data}}.dump()));
    toolkit::drainPosted();
    for (auto i = before; i < shell.sent().size(); ++i)
        if (shell.sent()[i].method == "base_res") return shell.sent()[i].message;
    return toolkit::Json("no reply");
}

// A reply with data null, or (refused) an error without data, both with the id "r1".
inline void expectAnswered(const toolkit::Json& reply, bool refused) {
    EXPECT_EQ(reply["id"], "r1") << reply.dump();
    if (refused) {
        EXPECT_FALSE(reply.contains("data")) << reply.dump();
        EXPECT_TRUE(reply.contains("err_msg")) << reply.dump();
    } else {
        EXPECT_TRUE(reply.contains("data") && reply["data"].is_null()) << reply.dump();
    }
}

// Sends the same as a broadcast, which is never answered.
inline void inboundBroadcast(FakeShell& shell, const std::string& event, const toolkit::Json& data) {
    testenv::waitFor(shell.call("base_broadcast", toolkit::Json{{"event", event}, {"data", data}}.dump()));
    toolkit::drainPosted();
}

// Whether the window ever answered a request.
inline bool answeredAny(FakeShell& shell) {
    for (const auto& s : shell.sent())
        if (s.method == "base_res") return true;
    return false;
}

}  // namespace testenv
