#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "nrbf/Graph.h"

namespace nrbf {

// Says whether a type name met in the stream (a class, a member's declared
// type, an array's element type) may be read at all.
using TypeFilter = std::function<bool(std::string_view typeName)>;

// Reads one stream up to its end record; bytes after it are ignored. Every
// failure is a FormatError naming the offset. Nesting is followed with a stack
// of our own, and nothing is allocated ahead of the bytes that fill it.
Graph ReadStream(std::span<const uint8_t> bytes, const TypeFilter& accept);

}  // namespace nrbf
