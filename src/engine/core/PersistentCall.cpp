/*
 * Reads a "Type.Method" call from JSON and later invokes it by looking the names up again on the
 * target's components. The method name is checked at once, the target's components only in a
 * deferred step.
 */
#include "engine/core/PersistentCall.h"

namespace engine {
namespace {

struct Split {
  std::string type, method;
};

// Splits at the first dot; a name without one gives two empty strings.
Split SplitName(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return {};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

void FieldCodec<PersistentCall>::Read(const Json& j, PersistentCall& v, LoadContext& ctx, const std::string& where) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
    ctx.Fail(where, "expected {\"target\": \"@id\", \"method\": \"Type.Method\"}");
  v.method = j["method"].get<std::string>();
  const Split s = SplitName(v.method);
  const TypeInfo* type = TypeRegistry::Instance().Find(s.type);
  if (!type || !type->FindMethod(s.method)) ctx.Fail(where, "unknown method '" + v.method + "'");
  FieldCodec<Ref<SceneObject>>::Read(j["target"], v.target, ctx, where + ".target");
  // The target must carry the type; checked once references are resolved.
  ctx.Defer([&v, &ctx, where, typeName = s.type] {
    // v is held by reference, so it must stay at its address until the deferred checks run. An
    // unset target is accepted.
    if (!v.target) return;
    for (auto& c : v.target->Components())
      if (c->Type() && c->Type()->name == typeName) return;
    ctx.Fail(where, "'" + v.target->Name() + "' has no " + typeName);
  });
}

void PersistentCall::Invoke() const {
  SceneObject* o = target.Get();
  if (!o) return;
  const Split s = SplitName(method);
  for (auto& c : o->Components())
    if (c->Type() && c->Type()->name == s.type) {
      if (const MethodInfo* m = c->Type()->FindMethod(s.method)) m->invoke(*c);
      // The first component of the type ends the search, so a second one is not called.
      return;
    }
}

}  // namespace engine
