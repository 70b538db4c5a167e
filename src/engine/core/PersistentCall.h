#pragma once
#include <string>

#include "engine/core/FieldRegistry.h"

namespace engine {

// A call set in a scene: a registered method of a component on an object.
// In JSON: {"target": "@canvas", "method": "CanvasUI.OnClickBtNew"}; the
// type and method must exist when the scene loads.
struct PersistentCall {
  Ref<SceneObject> target;
  std::string method;  // "Type.Method"

  // Does nothing once the target is gone, as a listener of a destroyed
  // object would.
  void Invoke() const;
};

template <>
struct FieldCodec<PersistentCall> {
  static void Read(const Json& j, PersistentCall& v, LoadContext& ctx, const std::string& where);
  static void Copy(const PersistentCall& src, PersistentCall& dst, const CloneMap& map) {
    FieldCodec<Ref<SceneObject>>::Copy(src.target, dst.target, map);
    dst.method = src.method;
  }
  static Json Write(const PersistentCall& v) {
    return Json{{"target", FieldCodec<Ref<SceneObject>>::Write(v.target)}, {"method", v.method}};
  }
};

}  // namespace engine
