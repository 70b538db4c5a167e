// An object's own lists answer as a vector would, in a block or out of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/ObjectList.h"

using namespace engine;

namespace {

std::vector<int> Values(const ObjectList<std::unique_ptr<int>>& list) {
  std::vector<int> out;
  for (const auto& p : list) out.push_back(*p);
  return out;
}

TEST(ObjectList, AnswersAsAVector) {
  // Each case: items pushed after a reserve of that room (0: none), then
  // every item of one value taken out, in a block of that size or none.
  struct Case {
    size_t reserve;
    int items;
    int dropped;
    size_t block;
  };
  for (const Case& c : {Case{0, 0, 1, 0}, Case{0, 1, 0, 0}, Case{0, 9, 2, 0}, Case{3, 3, 0, 256}, Case{3, 8, 1, 256},
                        Case{16, 16, 3, 64}, Case{2, 5, 4, 4096}}) {
    SCOPED_TRACE(testing::Message() << c.reserve << " " << c.items << " " << c.dropped << " " << c.block);
    std::unique_ptr<ObjectBlockScope> block = c.block ? std::make_unique<ObjectBlockScope>(c.block) : nullptr;
    ObjectList<std::unique_ptr<int>> list;
    std::vector<int> model;
    list.reserve(c.reserve);
    for (int i = 0; i < c.items; ++i) {
      list.push_back(std::make_unique<int>(i % 5));
      model.push_back(i % 5);
    }
    block.reset();
    EXPECT_EQ(Values(list), model);
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return *p == c.dropped; }), list.end());
    model.erase(std::remove(model.begin(), model.end(), c.dropped), model.end());
    EXPECT_EQ(Values(list), model);
    list.push_back(std::make_unique<int>(7));
    model.push_back(7);
    EXPECT_EQ(Values(list), model);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
  }
}

}  // namespace
