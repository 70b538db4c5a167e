#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nrbf/Graph.h"

namespace nrbf {

// Says whether a type name met in the stream (a class, a member's declared
// type, an array's element type) may be read at all.
using TypeFilter = std::function<bool(std::string_view typeName)>;

// What a stream declares besides its objects.
struct StreamInfo {
  int32_t rootId = 0;
  std::vector<ClassInfo> classes;
  std::unordered_map<int32_t, std::string> libraries;
  size_t endOffset = 0;  // just past the end record
};

// Takes each object of a stream as soon as all of it has been read, so that a
// reader of known types can build its own records in the one pass. Objects
// come in the order they complete; references in them may point forward.
class Builder {
 public:
  virtual ~Builder() = default;
  // A class's metadata, before the first object of it; indices count up from 0.
  virtual void ClassDeclared(const ClassInfo& info, int32_t classIndex) = 0;
  virtual void String(int32_t id, size_t offset, std::string&& text) = 0;
  virtual void Class(int32_t id, size_t offset, int32_t classIndex, std::span<const Value> members) = 0;
  // The non-null elements with their index, ascending.
  virtual void Array(int32_t id, size_t offset, int32_t length, const MemberType& element,
                     std::span<const std::pair<int32_t, Value>> elements) = 0;
};

// Reads one stream up to its end record; bytes after it are ignored. Every
// failure is a FormatError naming the offset; every reference is to an object
// the stream defines. Nesting is followed with a stack of our own, and nothing
// is allocated ahead of the bytes that fill it.
StreamInfo ReadStream(std::span<const uint8_t> bytes, const TypeFilter& accept, Builder& builder);
// The same, keeping the whole graph.
Graph ReadStream(std::span<const uint8_t> bytes, const TypeFilter& accept);

}  // namespace nrbf
