#include "nrbf/Graph.h"

#include <cstring>

#include "nrbf/FormatError.h"

namespace nrbf {

int ClassInfo::MemberIndex(std::string_view member) const {
  for (size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

float Value::AsSingle() const {
  const auto raw = static_cast<uint32_t>(bits);
  float f;
  std::memcpy(&f, &raw, sizeof f);
  return f;
}

const Object& Graph::Get(int32_t id) const {
  const auto it = objects.find(id);
  if (it == objects.end()) throw FormatError("object " + std::to_string(id) + " is referenced but never defined");
  return it->second;
}

const ClassInfo& Graph::ClassOf(const Object& object) const {
  if (object.kind != Object::EKind::Class) {
    throw FormatError("object " + std::to_string(object.id) + " at offset " + std::to_string(object.offset) +
                      " is not a class instance");
  }
  return classes[static_cast<size_t>(object.classIndex)];
}

}  // namespace nrbf
