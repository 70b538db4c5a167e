#include "nrbf/Reader.h"

#include <cstring>
#include <string>

#include "nrbf/FormatError.h"

namespace nrbf {
namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

size_t PrimitiveSize(EPrimitiveType t) {
  switch (t) {
    case EPrimitiveType::Boolean:
    case EPrimitiveType::Byte:
    case EPrimitiveType::SByte:
    case EPrimitiveType::Char: return 1;  // Char: at least one byte
    case EPrimitiveType::Int16:
    case EPrimitiveType::UInt16: return 2;
    case EPrimitiveType::Int32:
    case EPrimitiveType::UInt32:
    case EPrimitiveType::Single: return 4;
    case EPrimitiveType::Double:
    case EPrimitiveType::Int64:
    case EPrimitiveType::UInt64:
    case EPrimitiveType::TimeSpan:
    case EPrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const TypeFilter& accept) : bytes_(bytes), accept_(accept) {}

  Graph Run() {
    // Room for a typical stream's share of objects and members, so that the
    // tables are not copied while they grow.
    graph_.objects.reserve(bytes_.size() / 48);
    graph_.values.reserve(bytes_.size() / 5);
    ReadHeader();
    while (true) {
      if (stack_.empty()) {
        const size_t at = pos_;
        const auto type = static_cast<ERecordType>(U8());
        if (type == ERecordType::MessageEnd) break;
        if (type == ERecordType::BinaryLibrary) {
          ReadLibrary();
          continue;
        }
        const Value v = ReadObjectRecord(type, at);
        if (v.kind != Value::EKind::Reference) FailAt(at, "a value record outside any object");
        continue;
      }
      Frame& f = stack_.back();
      if (f.next >= f.count) {
        stack_.pop_back();
        continue;
      }
      ReadNextValue();
    }
    graph_.endOffset = pos_;
    if (!graph_.Find(graph_.rootId)) Fail("the root object " + std::to_string(graph_.rootId) + " is missing");
    for (const auto& [id, at] : references_) {
      if (!graph_.Find(id)) FailAt(at, "reference to object " + std::to_string(id) + " which is never defined");
    }
    return std::move(graph_);
  }

 private:
  struct Frame {
    size_t object;       // index into the graph's objects
    int32_t classIndex;  // -1 for arrays
    int32_t next;
    int32_t count;
  };

  [[noreturn]] void FailAt(size_t at, const std::string& what) const {
    throw FormatError("offset " + std::to_string(at) + ": " + what);
  }
  [[noreturn]] void Fail(const std::string& what) const { FailAt(pos_, what); }

  size_t Remaining() const { return bytes_.size() - pos_; }
  void Need(size_t n) const {
    if (Remaining() < n) Fail("the stream ends early (" + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) + " left)");
  }
  uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }
  uint64_t Le(size_t n) {
    Need(n);
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Le(4))); }
  // A count of things that follow, each at least `unit` bytes long.
  int32_t Count(const char* what, size_t unit = 1) {
    const size_t at = pos_;
    const int32_t n = I32();
    if (n < 0) FailAt(at, std::string("negative ") + what + " " + std::to_string(n));
    if (static_cast<uint64_t>(n) * unit > Remaining()) {
      FailAt(at, std::string(what) + " " + std::to_string(n) + " is more than the remaining bytes can hold");
    }
    return n;
  }

  std::string String() {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) FailAt(at, "string length prefix longer than 5 bytes");
      const uint8_t b = U8();
      if (shift == 28 && b > 0x07) FailAt(at, "string length prefix out of range");
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) FailAt(at, "string of " + std::to_string(length) + " bytes runs past the end");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    if (!ValidUtf8(s)) FailAt(at, "string is not valid UTF-8");
    pos_ += length;
    return s;
  }

  std::string TypeName() {
    const size_t at = pos_;
    std::string name = String();
    if (!accept_(name)) FailAt(at, "type '" + name + "' is not accepted");
    return name;
  }

  void ReadHeader() {
    if (bytes_.empty()) Fail("the stream is empty");
    if (U8() != static_cast<uint8_t>(ERecordType::SerializedStreamHeader)) FailAt(0, "not a serialization stream header");
    graph_.rootId = I32();
    I32();  // header id
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0) FailAt(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  void ReadLibrary() {
    const size_t at = pos_;
    const int32_t id = I32();
    std::string name = String();
    if (!graph_.libraries.emplace(id, std::move(name)).second) FailAt(at, "library " + std::to_string(id) + " defined twice");
  }

  EPrimitiveType PrimitiveTypeByte() {
    const size_t at = pos_;
    const auto t = static_cast<EPrimitiveType>(U8());
    if (t == EPrimitiveType::Decimal) FailAt(at, "Decimal values are not supported");
    if (PrimitiveSize(t) == 0) FailAt(at, "invalid primitive type " + std::to_string(static_cast<int>(t)));
    return t;
  }

  Value Primitive(EPrimitiveType t) {
    Value v;
    v.kind = Value::EKind::Primitive;
    v.primitive = t;
    if (t == EPrimitiveType::Char) {
      const size_t at = pos_;
      const uint8_t first = bytes_.size() > pos_ ? bytes_[pos_] : 0;
      const size_t n = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : 4;
      Need(n);
      std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
      if (!ValidUtf8(s)) FailAt(at, "invalid UTF-8 character");
      uint32_t cp = n == 1 ? first : first & (0xFF >> (n + 1));
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (bytes_[pos_ + k] & 0x3F);
      pos_ += n;
      v.bits = cp;
    } else {
      v.bits = Le(PrimitiveSize(t));
    }
    return v;
  }

  MemberType AdditionalInfo(EBinaryType bt, size_t at) {
    MemberType mt;
    mt.binaryType = bt;
    switch (bt) {
      case EBinaryType::Primitive:
      case EBinaryType::PrimitiveArray: mt.primitive = PrimitiveTypeByte(); break;
      case EBinaryType::SystemClass: mt.typeName = TypeName(); break;
      case EBinaryType::Class:
        mt.typeName = TypeName();
        mt.libraryId = LibraryRef();
        break;
      case EBinaryType::String:
      case EBinaryType::Object:
      case EBinaryType::ObjectArray:
      case EBinaryType::StringArray: break;
      default: FailAt(at, "invalid binary type " + std::to_string(static_cast<int>(bt)));
    }
    return mt;
  }

  int32_t LibraryRef() {
    const size_t at = pos_;
    const int32_t id = I32();
    if (!graph_.libraries.contains(id)) FailAt(at, "library " + std::to_string(id) + " is not defined");
    return id;
  }

  Object& Define(int32_t id, Object::EKind kind, size_t at) {
    Object* o = graph_.Add(id, bytes_.size());
    if (!o) FailAt(at, "object " + std::to_string(id) + " defined twice");
    o->kind = kind;
    o->offset = at;
    return *o;
  }

  // A class record: metadata (new or by id), then its members follow.
  Value ReadClass(ERecordType type, size_t at) {
    const int32_t id = I32();
    int32_t classIndex;
    if (type == ERecordType::ClassWithId) {
      const size_t metaAt = pos_;
      const int32_t metadataId = I32();
      const Object* holder = graph_.Find(metadataId);
      if (!holder || holder->kind != Object::EKind::Class) {
        FailAt(metaAt, "class metadata of object " + std::to_string(metadataId) + " is unknown");
      }
      classIndex = holder->classIndex;
    } else {
      ClassInfo info;
      info.name = TypeName();
      const int32_t count = Count("member count");
      info.memberNames.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) info.memberNames.push_back(String());
      info.hasTypes = type == ERecordType::ClassWithMembersAndTypes || type == ERecordType::SystemClassWithMembersAndTypes;
      if (info.hasTypes) {
        std::vector<EBinaryType> kinds;
        kinds.reserve(static_cast<size_t>(count));
        Need(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) kinds.push_back(static_cast<EBinaryType>(U8()));
        info.memberTypes.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) info.memberTypes.push_back(AdditionalInfo(kinds[static_cast<size_t>(i)], pos_));
      }
      if (type == ERecordType::ClassWithMembersAndTypes || type == ERecordType::ClassWithMembers) info.libraryId = LibraryRef();
      classIndex = static_cast<int32_t>(graph_.classes.size());
      graph_.classes.push_back(std::move(info));
    }
    const ClassInfo& info = graph_.classes[static_cast<size_t>(classIndex)];
    const auto count = static_cast<int32_t>(info.memberNames.size());
    if (static_cast<size_t>(count) > Remaining()) FailAt(at, "members of object " + std::to_string(id) + " run past the end");
    Object& object = Define(id, Object::EKind::Class, at);
    object.classIndex = classIndex;
    object.firstMember = static_cast<uint32_t>(graph_.values.size());
    graph_.values.resize(graph_.values.size() + static_cast<size_t>(count));
    if (count > 0) stack_.push_back({graph_.objects.size() - 1, classIndex, 0, count});
    return Value::Reference(id);
  }

  Value ReadArray(ERecordType type, size_t at) {
    const int32_t id = I32();
    MemberType element;
    int32_t length = 0;
    if (type == ERecordType::BinaryArray) {
      const size_t shapeAt = pos_;
      const auto shape = static_cast<EArrayShape>(U8());
      const int32_t rank = I32();
      if (rank != 1) FailAt(shapeAt, "arrays of rank " + std::to_string(rank) + " are not supported");
      if (shape != EArrayShape::Single && shape != EArrayShape::Jagged) FailAt(shapeAt, "only zero-based single-dimension arrays are supported");
      length = Count("array length", 0);
      const size_t typeAt = pos_;
      element = AdditionalInfo(static_cast<EBinaryType>(U8()), typeAt);
    } else {
      length = Count("array length", 0);
      if (type == ERecordType::ArraySinglePrimitive) {
        element.binaryType = EBinaryType::Primitive;
        element.primitive = PrimitiveTypeByte();
      } else {
        element.binaryType = type == ERecordType::ArraySingleString ? EBinaryType::String : EBinaryType::Object;
      }
    }
    if (element.binaryType == EBinaryType::Primitive &&
        static_cast<uint64_t>(length) * PrimitiveSize(element.primitive) > Remaining()) {
      FailAt(at, "array of " + std::to_string(length) + " primitives runs past the end");
    }
    Object& object = Define(id, Object::EKind::Array, at);
    object.length = length;
    object.elementType = std::move(element);
    if (length > 0) stack_.push_back({graph_.objects.size() - 1, -1, 0, length});
    return Value::Reference(id);
  }

  // Records that define an object; anything else is a plain value.
  Value ReadObjectRecord(ERecordType type, size_t at) {
    switch (type) {
      case ERecordType::ClassWithId:
      case ERecordType::SystemClassWithMembers:
      case ERecordType::ClassWithMembers:
      case ERecordType::SystemClassWithMembersAndTypes:
      case ERecordType::ClassWithMembersAndTypes: return ReadClass(type, at);
      case ERecordType::BinaryArray:
      case ERecordType::ArraySinglePrimitive:
      case ERecordType::ArraySingleObject:
      case ERecordType::ArraySingleString: return ReadArray(type, at);
      case ERecordType::BinaryObjectString: {
        const int32_t id = I32();
        std::string text = String();
        Define(id, Object::EKind::String, at).text = std::move(text);
        return Value::Reference(id);
      }
      case ERecordType::SerializedStreamHeader:
      case ERecordType::MessageEnd:
        FailAt(at, "unexpected record type " + std::to_string(static_cast<int>(type)));
      default: break;
    }
    FailAt(at, "unknown record type " + std::to_string(static_cast<int>(type)));
  }

  void ReadNextValue() {
    const size_t frameIndex = stack_.size() - 1;
    Frame& f = stack_[frameIndex];
    const bool isArray = f.classIndex < 0;
    const ClassInfo* info = isArray ? nullptr : &graph_.classes[static_cast<size_t>(f.classIndex)];
    const MemberType* declared = isArray ? &graph_.objects[f.object].elementType
                                         : (info->hasTypes ? &info->memberTypes[static_cast<size_t>(f.next)] : nullptr);
    const int32_t index = f.next++;
    if (declared && declared->binaryType == EBinaryType::Primitive) {
      Store(f, index, Primitive(declared->primitive));
      return;
    }
    while (true) {
      const size_t at = pos_;
      const auto type = static_cast<ERecordType>(U8());
      switch (type) {
        case ERecordType::BinaryLibrary: ReadLibrary(); continue;
        case ERecordType::ObjectNull: return;
        case ERecordType::ObjectNullMultiple256:
        case ERecordType::ObjectNullMultiple: {
          if (!isArray) FailAt(at, "a run of nulls inside a class record");
          const int32_t n = type == ERecordType::ObjectNullMultiple256 ? U8() : I32();
          if (n < 1 || n > f.count - index) FailAt(at, "run of " + std::to_string(n) + " nulls overruns the array");
          f.next = index + n;
          return;
        }
        case ERecordType::MemberReference: {
          const int32_t id = I32();
          references_.emplace_back(id, at);
          Store(f, index, Value::Reference(id));
          return;
        }
        case ERecordType::MemberPrimitiveTyped: {
          const EPrimitiveType t = PrimitiveTypeByte();
          Store(f, index, Primitive(t));
          return;
        }
        default: {
          // May push a frame: store through the index, not the reference.
          const size_t owner = f.object;
          const Value v = ReadObjectRecord(type, at);
          Store(owner, isArray, index, v);
          return;
        }
      }
    }
  }

  void Store(size_t owner, bool isArray, int32_t index, const Value& v) {
    Object& o = graph_.objects[owner];
    if (isArray) {
      o.elements.emplace_back(index, v);
    } else {
      graph_.values[o.firstMember + static_cast<size_t>(index)] = v;
    }
  }
  void Store(Frame& f, int32_t index, const Value& v) { Store(f.object, f.classIndex < 0, index, v); }

  std::span<const uint8_t> bytes_;
  const TypeFilter& accept_;
  size_t pos_ = 0;
  Graph graph_;
  std::vector<Frame> stack_;
  std::vector<std::pair<int32_t, size_t>> references_;
};

}  // namespace

Graph ReadStream(std::span<const uint8_t> bytes, const TypeFilter& accept) { return Parser(bytes, accept).Run(); }

}  // namespace nrbf
