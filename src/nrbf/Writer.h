#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nrbf/Graph.h"

namespace nrbf {

// What a class record declares: its name, members and their types.
struct ClassLayout {
  std::string name;
  bool system = false;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;
};

// Appends records to a byte string. The caller decides the graph's shape; the
// writer only encodes, and writes each layout's metadata once.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Header(int32_t rootId);
  void Library(int32_t id, std::string_view name);
  // The first object of a layout carries the metadata, later ones refer to it.
  void Class(int32_t objectId, const ClassLayout& layout, int32_t libraryId);
  void Int32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  void Single(float v);
  void TypedSingle(float v);
  void String(int32_t objectId, std::string_view text);
  void Reference(int32_t objectId);
  void Null() { Byte(static_cast<uint8_t>(ERecordType::ObjectNull)); }
  void Nulls(int32_t count);
  void ArraySingleObject(int32_t objectId, int32_t length);
  void BinaryArray(int32_t objectId, int32_t length, const MemberType& element);
  void End() { Byte(static_cast<uint8_t>(ERecordType::MessageEnd)); }

 private:
  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Le(uint64_t v, int n) {
    if constexpr (std::endian::native == std::endian::little) {
      out_.append(reinterpret_cast<const char*>(&v), static_cast<size_t>(n));
    } else {
      for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
  }
  void Text(std::string_view s);
  void TypeInfo(const MemberType& type);
  void AdditionalInfo(const MemberType& type);

  std::string& out_;
  std::unordered_map<const ClassLayout*, int32_t> metadata_;
};

}  // namespace nrbf
