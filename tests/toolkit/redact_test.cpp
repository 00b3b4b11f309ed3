/*
 * Runs redact() over texts as they appear in logs and compares the whole result, so masking too
 * much fails just as masking too little does. Names match in any case, and where a value ends
 * depends on its form: a query value stops at the next &, a header at the end of its line, a JSON
 * text at its closing quote.
 */
#include "toolkit/core/redact.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Redact, MasksSecretValuesAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // In the JSON token the raw string holds an escaped quote, so the mask must run past it to the
    // real end of the value. An empty value gets no mask.
    const Case cases[] = {
        {"query token", "GET /play?fid=f1&access_token=abc123&x=1", "GET /play?fid=f1&access_token=***&x=1"},
        {"signed address", "https://cdn/v.m3u8?auth_key=1700000000-0-0-9f8e&sign=ZZZ",
         "https://cdn/v.m3u8?auth_key=***&sign=***"},
        {"short signature", "https://cdn/v.mp4?Sig=abc&x=1", "https://cdn/v.mp4?Sig=***&x=1"},
        {"authorization header", "Authorization: Bearer abc.def\nAccept: */*",
         "Authorization: ***\nAccept: */*"},
        {"authorization pair", "authorization=Bearer%20abc&x=1", "authorization=***&x=1"},
        {"json authorization", R"({"Authorization": "Bearer abc", "n": 1})",
         R"({"Authorization": "***", "n": 1})"},
        {"cookie header", "Cookie: uid=7; st=secret\nAccept: */*", "Cookie: ***\nAccept: */*"},
        {"cookie pair", "cookies=a=b; c=d&next=1", "cookies=***&next=1"},
        {"json token", R"({"fid":"f1","token":"t\"k","n":2})", R"({"fid":"f1","token":"***","n":2})"},
        {"json cookie", R"({"cookie": "a=b; c=d"})", R"({"cookie": "***"})"},
        {"any case", "Session=XYZ PassWord=hunter2", "Session=*** PassWord=***"},
        {"no secret", "fid=f1&name=movie.mp4 took 5 ms", "fid=f1&name=movie.mp4 took 5 ms"},
        {"empty value", "token=&fid=1", "token=&fid=1"},
        {"prose colon", "token: expired", "token: expired"},
    };
    for (const auto& c : cases) EXPECT_EQ(toolkit::redact(c.in), c.out) << c.name;
}

}  // namespace
