#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// World matrices of the transforms one frame draws. The renderers of a unit
// come one after the other and share their parents (the unit, its model, an
// arm), so each parent's matrix is kept in a small table and made once, not
// again for every part hanging from it. Valid while no transform is written,
// as during the gathering of a frame; Clear before each.
class WorldMatrices {
 public:
  void Clear();
  Mat4 Of(const Transform& t);

 private:
  const Mat4& OfParent(const Transform& t);

  struct Entry {
    const Transform* transform = nullptr;
    Mat4 world{1};
  };
  static constexpr size_t kSize = 256;  // indexed by the top 8 bits of a hash
  std::array<Entry, kSize> entries_{};
};

// Translation, rotation and scale as one matrix, made directly.
Mat4 LocalMatrix(const Transform& t);

}  // namespace engine
