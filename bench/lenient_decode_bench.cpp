/*
 * Measures what it costs to decode a reply and pull typed fields out of each entry. The reply is
 * serialised once, outside the timed loop; each iteration then decodes it afresh, walks data.list
 * and folds every field into one sum, so that no read can be dropped as unused.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "pelk_video_paly/utils/tools.h"

namespace {

std::string replyText(int entries) {
    toolkit::Json list = toolkit::Json::array();
    for (int i = 0; i < entries; ++i) {
        // "is_new" is text, "true" on even entries and "0" on odd ones, so getBool has to
        // interpret strings rather than JSON booleans.
        list.push_back({{"fid", "f" + std::to_string(i)},
                        {"file_name", "第" + std::to_string(i) + "集.mp4"},
                        {"size", 1048576 + i},
                        {"duration", 1420.5},
                        {"is_new", i % 2 == 0 ? "true" : "0"},
                        {"tags", {"a", "b"}}});
    }
    return toolkit::Json{{"code", 0}, {"data", {{"list", list}}}}.dump();
}

// A 1,000-entry cloud reply decoded and read entry by entry through the lenient readers.
void BM_DecodeReplyThroughLenientReaders(benchmark::State& state) {
    const auto text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Dereferenced below without a check, which relies on replyText producing an object at the
        // top level.
        auto decoded = pelk::tryJSONDecode(text, pelk::JsonKind::map);
        const auto data = pelk::ToolsExt::getJsonMap(*decoded, "data");
        const auto& list = pelk::ToolsExt::getList(data, "list");
        std::int64_t total = 0;
        for (const auto& entry : list) {
            total += pelk::ToolsExt::getInt(entry, "size");
            total += static_cast<std::int64_t>(pelk::ToolsExt::getString(entry, "file_name").size());
            total += pelk::ToolsExt::getBool(entry, "is_new") ? 1 : 0;
            // The cast drops the fraction, 1420.5 adding 1420; the sum only has to depend on the
            // value read.
            total += static_cast<std::int64_t>(pelk::ToolsExt::getDouble(entry, "duration"));
            total += static_cast<std::int64_t>(
                pelk::Tools::parseStringList(pelk::ToolsExt::at(entry, "tags")).size());
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DecodeReplyThroughLenientReaders)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
