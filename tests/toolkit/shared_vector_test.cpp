#include "toolkit/core/shared_vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace toolkit {
namespace shared_vector_test {

// A state holding the list is copied by every dispatch and every notification: the
// copies must not touch the entries (one reference count each, thousands of them).
TEST(SharedVector, CopiesShareTheEntriesAndCompareByContent) {
    auto entry = std::make_shared<std::string>("a");
    SharedVector<std::shared_ptr<std::string>> list(std::vector{entry, std::make_shared<std::string>("b")});
    const long held = entry.use_count();
    const auto copy = list;
    std::vector<SharedVector<std::shared_ptr<std::string>>> more(100, list);
    EXPECT_EQ(entry.use_count(), held) << "no entry is copied";
    EXPECT_TRUE(copy.sharesWith(list));
    EXPECT_EQ(copy, list);

    // Equal entries in other storage are equal; a list replaced is not the old one.
    SharedVector<std::shared_ptr<std::string>> rebuilt(std::vector{list[0], list[1]});
    EXPECT_FALSE(rebuilt.sharesWith(list));
    EXPECT_EQ(rebuilt, list);
    auto replaced = list;
    replaced = std::vector{entry};
    EXPECT_NE(replaced, list);
    EXPECT_EQ(list.size(), 2u) << "the copies keep their entries";

    const SharedVector<int> none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, SharedVector<int>(std::vector<int>{}));
    EXPECT_EQ(none.begin(), none.end());
}

}  // namespace shared_vector_test
}  // namespace toolkit
