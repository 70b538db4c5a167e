#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "nrbf/Enums.h"

namespace nrbf {

// A member's declared type: a primitive, or a class named by type name.
struct MemberType {
  EBinaryType binaryType = EBinaryType::Object;
  EPrimitiveType primitive = EPrimitiveType::None;
  std::string typeName;
  int32_t libraryId = 0;
};

// Class metadata, shared by every object of the class in one stream.
struct ClassInfo {
  std::string name;
  int32_t libraryId = 0;  // 0 for system classes
  bool hasTypes = false;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty unless hasTypes

  int MemberIndex(std::string_view member) const;
};

// A member or array element: null, a primitive, or a reference to an object.
struct Value {
  enum class EKind : uint8_t { Null, Primitive, Reference };
  uint64_t bits = 0;  // little-endian payload; Char holds the code point
  int32_t objectId = 0;
  EKind kind = EKind::Null;
  EPrimitiveType primitive = EPrimitiveType::None;

  static Value Reference(int32_t id) { return {0, id, EKind::Reference, EPrimitiveType::None}; }
  bool IsNull() const { return kind == EKind::Null; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  // memcpy, not std::bit_cast: the web build's libc++ 13 lacks it.
  float AsSingle() const {
    const auto b = static_cast<uint32_t>(bits);
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
  }
};

struct Object {
  enum class EKind : uint8_t { String, Class, Array };
  EKind kind = EKind::String;
  int32_t id = 0;
  size_t offset = 0;       // where its record starts, for messages
  std::string text;        // String
  int32_t classIndex = -1;   // Class: index into Graph::classes
  uint32_t firstMember = 0;  // Class: its members are Graph::values[firstMember...]
  int32_t length = 0;          // Array
  MemberType elementType;      // Array
  // Array: the non-null elements with their index, ascending. Null runs cost
  // nothing, so a huge declared length allocates nothing.
  std::vector<std::pair<int32_t, Value>> elements;
};

// Everything one stream holds, by object id.
struct Graph {
  int32_t rootId = 0;
  std::vector<ClassInfo> classes;
  std::unordered_map<int32_t, std::string> libraries;
  std::vector<Object> objects;  // in the order they were read
  std::vector<Value> values;    // the members of every class object
  size_t endOffset = 0;         // just past the end record

  // Null when no object has the id.
  const Object* Find(int32_t id) const;
  const Object& Get(int32_t id) const;
  const Object& Root() const { return Get(rootId); }
  const Value& Member(const Object& object, size_t index) const { return values[object.firstMember + index]; }
  size_t IndexOf(const Object& object) const { return static_cast<size_t>(&object - objects.data()); }

  // Adds an empty object with the id; null when the id is taken. Ids from 1 up
  // to the stream's size are looked up in a table, any other in a hash map.
  Object* Add(int32_t id, size_t streamSize);

 private:
  std::vector<int32_t> dense_;
  std::unordered_map<int32_t, int32_t> sparse_;
};

}  // namespace nrbf
