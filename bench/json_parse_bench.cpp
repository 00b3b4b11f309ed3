/*
 * Times toolkit::parseJson on generated texts of a megabyte or more, each stressing one dimension
 * such as depth, key count or string length. The builders are plain functions, and each
 * registration hands one to BM_ParseJson, which calls it once before the timed loop so that
 * building the text costs nothing in the figures.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Texts of about one MiB in the shapes a hostile or broken peer can send.
std::string deepNesting() {
    return std::string(kMiB / 2, '[') + std::string(kMiB / 2, ']');
}

// As many keys as an object may have: about 1.1 MiB.
std::string manyKeys() {
    std::string text = "{";
    // Every key differs, k0 to k99999, so no entry repeats an earlier one.
    for (int i = 0; i < 100'000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Overwrites the last comma, since JSON allows none before a closing bracket.
    text.back() = '}';
    return text;
}

std::string longArray() {
    std::string text = "[";
    while (text.size() < kMiB) text += "0,";
    text.back() = ']';
    return text;
}

std::string longString() {
    return "\"" + std::string(kMiB, 'x') + "\"";
}

// Many numbers in lists short enough to be read.
std::string manyNumbers() {
    std::string text = "[";
    // The size is checked only between inner lists of 4,002 bytes each, comma included, so the
    // text may overshoot by nearly one list.
    while (text.size() < kMiB) {
        text += "[";
        for (int i = 0; i < 1000; ++i) text += std::to_string(i % 10) + ".5,";
        text.back() = ']';
        text += ",";
    }
    text.back() = ']';
    return text;
}

std::string manyRecords() {
    std::string text = "{\"code\":0,\"data\":{\"list\":[";
    for (int i = 0; text.size() < kMiB; ++i) {
        text += "{\"fid\":\"f" + std::to_string(i) + "\",\"file_name\":\"第" + std::to_string(i) +
                "集.mp4\",\"size\":" + std::to_string(1048576 + i) +
                ",\"duration\":1420.5,\"tags\":[\"a\",\"b\"]},";
    }
    // This closes the list; the two braces added below close "data" and the outer object.
    text.back() = ']';
    return text + "}}";
}

// One text read (or refused) per iteration; the label says which.
void BM_ParseJson(benchmark::State& state, std::string (*shape)()) {
    const std::string text = shape();
    bool refused = false;
    for (auto _ : state) {
        try {
            auto value = toolkit::parseJson(text);
            benchmark::DoNotOptimize(value);
        } catch (const toolkit::FormatError&) {
            // Only a FormatError counts as a refusal; the cost of throwing and catching it is part
            // of the timing.
            refused = true;
        }
    }
    // Counts the whole text per iteration, even when it was refused.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(refused ? "refused" : "read");
}
BENCHMARK_CAPTURE(BM_ParseJson, DeepNesting, deepNesting)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJson, ManyKeys, manyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJson, LongArray, longArray)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJson, LongString, longString)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJson, ManyNumbers, manyNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJson, ManyRecords, manyRecords)->Unit(benchmark::kMillisecond);

}  // namespace
