// A renderer's construction does not zero it first: what it starts with
// must not depend on what its memory held.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/FieldRegistry.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Out of line, so that the fill cannot be dropped as a store before the
// object's life begins.
[[gnu::noinline]] MeshRenderer* MakeIn(void* memory) { return ::new (memory) MeshRenderer; }

}  // namespace

TEST(RendererConstruction, StartsTheSameInMemoryOfAnyContent) {
  const TypeInfo* type = TypeRegistry::Instance().Find("MeshRenderer");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> first;
  for (const unsigned char fill : {0x00, 0xA5, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(fill));
    void* memory = ::operator new(sizeof(MeshRenderer), std::align_val_t{alignof(MeshRenderer)});
    std::memset(memory, fill, sizeof(MeshRenderer));
    MeshRenderer* made = MakeIn(memory);
    std::vector<std::string> fields;
    for (const FieldInfo& f : type->fields) fields.push_back(f.write(*made).dump());
    if (first.empty()) first = fields;
    EXPECT_EQ(fields, first);
    EXPECT_TRUE(made->Enabled());
    EXPECT_TRUE(made->IsAlive());
    EXPECT_EQ(made->Type(), nullptr);
    made->~MeshRenderer();
    ::operator delete(memory, std::align_val_t{alignof(MeshRenderer)});
  }
}
