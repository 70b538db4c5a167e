/*
 * Registers a component under the name "Holder", with each data member a field of the same name
 * and Bump as a method that can be called by name. Call RegisterHolder before anything looks the
 * type up by its name.
 */
#pragma once
// A component of every field kind, for the loader tests and their fixtures
// (fixtures/prefabs/*.json).
#include <string>
#include <vector>

#include "engine/core/FieldRegistry.h"
#include "engine/core/PersistentCall.h"
#include "support/TestTypes.h"

namespace coretest {

class Holder : public engine::Component {
 public:
  int count = 0;
  float speed = 1;
  bool flag = false;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Holder> other;
  std::vector<engine::Ref<engine::SceneObject>> list;
  std::vector<engine::PersistentCall> calls;
  // Leaves its trace in count, so a test can tell how often a call got through.
  void Bump() { ++count; }

  // A member added above needs its own line here, or the registry does not know it.
  static void Describe(engine::TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("flag", &Holder::flag)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset)
        .Field("target", &Holder::target)
        .Field("other", &Holder::other)
        .Field("list", &Holder::list)
        .Field("calls", &Holder::calls)
        .Method("Bump", &Holder::Bump);
  }
};

inline void RegisterHolder() { RegisterTestType<Holder>("Holder"); }

}  // namespace coretest
