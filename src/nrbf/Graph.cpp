/*
 * Finds and adds objects by id through two indexes into one object list: a table for small
 * positive ids and a hash map for the others.
 */
#include "nrbf/Graph.h"

#include <algorithm>

#include "nrbf/FormatError.h"

namespace nrbf {

int ClassInfo::MemberIndex(std::string_view member) const {
  for (size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

const Object* Graph::Find(int32_t id) const {
  // An id beyond the table's present end falls through to the hash map and is not found there.
  if (id > 0 && static_cast<size_t>(id) < dense_.size()) {
    const int32_t i = dense_[static_cast<size_t>(id)];
    return i < 0 ? nullptr : &objects[static_cast<size_t>(i)];
  }
  const auto it = sparse_.find(id);
  return it == sparse_.end() ? nullptr : &objects[static_cast<size_t>(it->second)];
}

const Object& Graph::Get(int32_t id) const {
  const Object* o = Find(id);
  if (!o) throw FormatError("object " + std::to_string(id) + " is referenced but never defined");
  return *o;
}

Object* Graph::Add(int32_t id, size_t streamSize) {
  const auto index = static_cast<int32_t>(objects.size());
  if (id > 0 && static_cast<size_t>(id) <= streamSize) {
    // Doubling keeps regrowth rare: id 100 in a stream of 1000 bytes gives 200 slots, in one of
    // 150 bytes 151.
    if (dense_.size() <= static_cast<size_t>(id)) dense_.resize(std::min(streamSize + 1, std::max<size_t>(2 * static_cast<size_t>(id), 64)), -1);
    int32_t& slot = dense_[static_cast<size_t>(id)];
    if (slot >= 0) return nullptr;
    slot = index;
  } else if (!sparse_.emplace(id, index).second) {
    return nullptr;
  }
  // The returned pointer holds only until the next Add, which may move the objects.
  Object& o = objects.emplace_back();
  o.id = id;
  return &o;
}

}  // namespace nrbf
