/*
 * Appends binary object-graph records to the string the writer was given, in the order of the
 * calls. Each record is a type byte followed by its fields, built from a few primitives for bytes,
 * little-endian integers and length-prefixed text. The one thing remembered between calls is which
 * object first carried each class layout, so that later objects can point back to it.
 */
#include "nrbf/Writer.h"

#include <cstring>

#include "nrbf/FormatError.h"

namespace nrbf {

void Writer::Header(int32_t rootId) {
  Byte(static_cast<uint8_t>(ERecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(-1);
  Int32(1);
  Int32(0);
}

void Writer::Library(int32_t id, std::string_view name) {
  Byte(static_cast<uint8_t>(ERecordType::BinaryLibrary));
  Int32(id);
  Text(name);
}

// The length goes first, seven bits to a byte, low bits first, with the high bit set while more
// follow: 300 bytes gives AC 02. Empty text still writes one zero byte.
void Writer::Text(std::string_view s) {
  if (s.size() > 0x7FFFFFFF) throw FormatError("text of " + std::to_string(s.size()) + " bytes is too long");
  auto n = static_cast<uint32_t>(s.size());
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    Byte(b);
  } while (n);
  out_.append(s);
}

void Writer::AdditionalInfo(const MemberType& type) {
  switch (type.binaryType) {
    case EBinaryType::Primitive:
    case EBinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(type.primitive)); break;
    case EBinaryType::SystemClass: Text(type.typeName); break;
    case EBinaryType::Class:
      Text(type.typeName);
      Int32(type.libraryId);
      break;
    default: break;
  }
}

// Layouts are told apart by address, not content, so a layout must stay alive and in place as long
// as the writer is used. The library id is written only with the first object of a non-system
// layout.
void Writer::Class(int32_t objectId, const ClassLayout& layout, int32_t libraryId) {
  const auto [it, fresh] = metadata_.try_emplace(&layout, objectId);
  if (!fresh) {
    Byte(static_cast<uint8_t>(ERecordType::ClassWithId));
    Int32(objectId);
    Int32(it->second);
    return;
  }
  Byte(static_cast<uint8_t>(layout.system ? ERecordType::SystemClassWithMembersAndTypes
                                          : ERecordType::ClassWithMembersAndTypes));
  Int32(objectId);
  Text(layout.name);
  Int32(static_cast<int32_t>(layout.memberNames.size()));
  for (const auto& name : layout.memberNames) Text(name);
  for (const auto& type : layout.memberTypes) Byte(static_cast<uint8_t>(type.binaryType));
  // A second loop, because all the type bytes come before the first additional info.
  for (const auto& type : layout.memberTypes) AdditionalInfo(type);
  if (!layout.system) Int32(libraryId);
}

// Copies the bits unchanged, so NaN payloads and negative zero survive.
void Writer::Single(float v) {
  uint32_t raw;
  std::memcpy(&raw, &v, sizeof raw);
  Le(raw, 4);
}

void Writer::TypedSingle(float v) {
  Byte(static_cast<uint8_t>(ERecordType::MemberPrimitiveTyped));
  Byte(static_cast<uint8_t>(EPrimitiveType::Single));
  Single(v);
}

void Writer::String(int32_t objectId, std::string_view text) {
  Byte(static_cast<uint8_t>(ERecordType::BinaryObjectString));
  Int32(objectId);
  Text(text);
}

void Writer::Reference(int32_t objectId) {
  Byte(static_cast<uint8_t>(ERecordType::MemberReference));
  Int32(objectId);
}

// A run takes the shortest form: one byte for a single null, two for 255, five for 256.
void Writer::Nulls(int32_t count) {
  if (count == 1) {
    Null();
  } else if (count < 256) {
    Byte(static_cast<uint8_t>(ERecordType::ObjectNullMultiple256));
    Byte(static_cast<uint8_t>(count));
  } else {
    Byte(static_cast<uint8_t>(ERecordType::ObjectNullMultiple));
    Int32(count);
  }
}

void Writer::ArraySingleObject(int32_t objectId, int32_t length) {
  Byte(static_cast<uint8_t>(ERecordType::ArraySingleObject));
  Int32(objectId);
  Int32(length);
}

void Writer::BinaryArray(int32_t objectId, int32_t length, const MemberType& element) {
  Byte(static_cast<uint8_t>(ERecordType::BinaryArray));
  Int32(objectId);
  Byte(static_cast<uint8_t>(EArrayShape::Single));
  Int32(1);
  Int32(length);
  Byte(static_cast<uint8_t>(element.binaryType));
  AdditionalInfo(element);
}

}  // namespace nrbf
