#pragma once
// Component types that only tests use register themselves on first use,
// once per test program, beside the game's types.
#include "engine/core/FieldRegistry.h"

template <class C>
void RegisterTestType(const char* name) {
  static const bool registered = (engine::TypeRegistry::Instance().Register<C>(name), true);
  (void)registered;
}
