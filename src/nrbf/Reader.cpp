/*
 * Reads a binary object stream in one forward pass and hands each object to a Builder once its
 * values are complete, so a nested object arrives before the one around it. Open objects wait as
 * frames on an explicit stack, their values on shared scratch vectors, so deep nesting does not
 * deepen the call stack. References may point forward and are checked only after the end record.
 * Any fault in the stream raises a FormatError with its offset. The second ReadStream plugs in a
 * builder that keeps everything as a Graph.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "nrbf/FormatError.h"

namespace nrbf {
namespace {

// Strict check: stray continuation bytes, cut-off sequences, overlong forms, surrogates and code
// points above 0x10FFFF all fail. E2 82 AC passes: 0x2, then 0x82, then 0x20AC.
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
    // i + extra is the index of the sequence's last byte, so it must lie below the size before the
    // loop reads that far.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by the number of continuation bytes: the smallest code point that needs so many. C0
    // 80 decodes to 0, below 0x80, and is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Zero means a type that cannot be read here, which PrimitiveTypeByte uses as its validity test.
// For Char the size is only a lower bound, good for length checks but not for reading.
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
  // The bytes, the filter and the builder are borrowed, so they must outlive the parser.
  Parser(std::span<const uint8_t> bytes, const TypeFilter& accept, Builder& builder)
      : bytes_(bytes), accept_(accept), builder_(builder) {
    references_.reserve(bytes.size() / 48 + 64);  // about one a record, in files of records
  }

  // Each turn does one of three things: reads a record at the top level, completes the top frame
  // when its values are all there, or reads on in that frame. Completing pops the frame, so the
  // next turn resumes the object around it.
  StreamInfo Run() {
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
        Complete();
        continue;
      }
      ReadValues();
    }
    // Bytes after the end record are left unread; the caller learns from this offset where they
    // begin.
    info_.endOffset = pos_;
    if (!ids_.Defined(info_.rootId)) Fail("the root object " + std::to_string(info_.rootId) + " is missing");
    // Checked only now, because an object may be referenced before its own record has come. The
    // stored offset lets the message point at the reference itself.
    for (const auto& [id, at] : references_) {
      if (!ids_.Defined(id)) FailAt(at, "reference to object " + std::to_string(id) + " which is never defined");
    }
    return std::move(info_);
  }

 private:
  // An object being read: its members (or elements) wait on the scratch
  // stacks from `base` up until it is complete.
  struct Frame {
    int32_t id;
    size_t offset;
    int32_t classIndex;  // -1 for arrays
    // The index of the next value to read; the object is complete once it reaches count.
    int32_t next;
    int32_t count;
    // Where this object's values begin: in members_ for a class object, in elements_ for an array.
    size_t base;
    uint32_t element;  // arrays: index into elementTypes_
  };

  // Which ids are defined, and the class of those that are class objects. Ids
  // from 1 up to the stream's size are looked up in a table, any other in a
  // hash map.
  class Ids {
   public:
    // Not -1, which already stands for a defined string or array.
    static constexpr int32_t kNone = -2;
    // Sized at once for one object in every 48 bytes, about what a file of
    // records holds.
    explicit Ids(size_t streamSize) : limit_(streamSize), dense_(std::min(streamSize + 1, streamSize / 48 + 64), kNone) {}
    // False when the id is already defined, whichever of the two stores it belongs to; the first
    // definition then stays.
    bool Add(int32_t id, int32_t classIndex) {
      if (id > 0 && static_cast<size_t>(id) <= limit_) {
        if (dense_.size() <= static_cast<size_t>(id))
          dense_.resize(std::min(limit_ + 1, std::max<size_t>(2 * static_cast<size_t>(id), 64)), kNone);
        int32_t& slot = dense_[static_cast<size_t>(id)];
        if (slot != kNone) return false;
        slot = classIndex;
        return true;
      }
      return sparse_.emplace(id, classIndex).second;
    }
    // The class index, -1 for a string or array, kNone when undefined.
    int32_t Of(int32_t id) const {
      // An id that the table has not grown to yet is looked up in the hash map, where it is
      // absent, and so counts as undefined.
      if (id > 0 && static_cast<size_t>(id) < dense_.size()) return dense_[static_cast<size_t>(id)];
      const auto it = sparse_.find(id);
      return it == sparse_.end() ? kNone : it->second;
    }
    bool Defined(int32_t id) const { return Of(id) != kNone; }

   private:
    size_t limit_;
    std::vector<int32_t> dense_;
    std::unordered_map<int32_t, int32_t> sparse_;
  };

  // Written field by field in its place: a frame copied in from the stack
  // would be read back in wide loads just after its narrow stores, which stalls.
  void Push(int32_t id, size_t offset, int32_t classIndex, int32_t count, size_t base, uint32_t element) {
    // Growing the stack may move every frame, so a Frame reference taken before a Push must not be
    // used after it. Callers that go on afterwards index the stack again.
    Frame& f = stack_.emplace_back();
    f.id = id;
    f.offset = offset;
    f.classIndex = classIndex;
    f.next = 0;
    f.count = count;
    f.base = base;
    f.element = element;
  }

  // Hands the top object to the builder, then gives back its scratch. The spans point into that
  // scratch, so the builder has to copy what it wants to keep.
  void Complete() {
    Frame& f = stack_.back();
    if (f.classIndex >= 0) {
      builder_.Class(f.id, f.offset, f.classIndex, std::span<const Value>(members_).subspan(f.base, static_cast<size_t>(f.count)));
      // Only the mark goes down; members_ keeps its size and its old contents for the next object.
      membersTop_ = f.base;
    } else {
      // Everything from base up belongs to this array, as arrays nested in it have already cut
      // their own part off. The length goes along separately because null elements are not listed.
      builder_.Array(f.id, f.offset, f.count, elementTypes_[f.element],
                     std::span<const std::pair<int32_t, Value>>(elements_).subspan(f.base));
      elements_.resize(f.base);
      // Frames close innermost first, so this array's element type is the last one.
      elementTypes_.pop_back();
    }
    stack_.pop_back();
  }

  [[noreturn]] void FailAt(size_t at, const std::string& what) const {
    throw FormatError("offset " + std::to_string(at) + ": " + what);
  }
  [[noreturn]] void Fail(const std::string& what) const { FailAt(pos_, what); }

  size_t Remaining() const { return bytes_.size() - pos_; }
  // Compares with what is left instead of adding n to pos_, a sum that could wrap around for a
  // huge n.
  void Need(size_t n) const {
    if (Remaining() < n) Fail("the stream ends early (" + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) + " left)");
  }
  uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }
  // Takes 1 to 8 bytes, lowest first, and leaves the upper bytes zero: 2A 01 becomes 0x012A, 298.
  uint64_t Le(size_t n) {
    Need(n);
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, bytes_.data() + pos_, n);
    } else {
      for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += n;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Le(4))); }
  // Does no bounds check: the caller must have made sure of 4 bytes at p.
  static uint64_t Load32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    } else {
      return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
  }
  // For each member, how many declared 4-byte primitives (Int32, Single) run
  // from it, at most 255: those are read without a look at each type.
  static std::vector<uint8_t> PrimitiveRuns(const ClassInfo& info) {
    std::vector<uint8_t> runs(info.memberNames.size(), 0);
    if (!info.hasTypes) return runs;
    // Goes backwards, since each run is one longer than the run after it: Int32, Single, String,
    // Int32 give 2, 1, 0, 1. Of 300 in a row the first holds 255; the reader takes those, then
    // finds 45 at the next.
    for (size_t i = runs.size(); i-- > 0;) {
      const MemberType& t = info.memberTypes[i];
      const bool four = t.binaryType == EBinaryType::Primitive &&
                        (t.primitive == EPrimitiveType::Int32 || t.primitive == EPrimitiveType::Single);
      runs[i] = !four ? 0 : i + 1 < runs.size() ? static_cast<uint8_t>(std::min(255, runs[i + 1] + 1)) : 1;
    }
    return runs;
  }
  // A count of things that follow, each at least `unit` bytes long.
  int32_t Count(const char* what, size_t unit = 1) {
    const size_t at = pos_;
    const int32_t n = I32();
    if (n < 0) FailAt(at, std::string("negative ") + what + " " + std::to_string(n));
    // Widened to 64 bits so that the product cannot overflow. The check stops a false count before
    // memory is reserved for it. With a unit of 0 only the sign is checked.
    if (static_cast<uint64_t>(n) * unit > Remaining()) {
      FailAt(at, std::string(what) + " " + std::to_string(n) + " is more than the remaining bytes can hold");
    }
    return n;
  }

  std::string String() {
    const size_t at = pos_;
    uint32_t length = 0;
    // The length comes in groups of 7 bits, lowest first, with the high bit set while more follow:
    // AC 02 is 44 + (2 << 7) = 300.
    for (int shift = 0;; shift += 7) {
      if (shift > 28) FailAt(at, "string length prefix longer than 5 bytes");
      const uint8_t b = U8();
      // The fifth byte may add only 3 bits, which keeps the length below 2^31, and may not
      // announce a sixth.
      if (shift == 28 && b > 0x07) FailAt(at, "string length prefix out of range");
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    // Checked before the string is built, so a false length allocates nothing.
    if (length > Remaining()) FailAt(at, "string of " + std::to_string(length) + " bytes runs past the end");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    if (!ValidUtf8(s)) FailAt(at, "string is not valid UTF-8");
    pos_ += length;
    return s;
  }

  // Class names and the declared types of members and elements come through here, so the filter
  // can refuse a type before any object of it reaches the builder.
  std::string TypeName() {
    const size_t at = pos_;
    std::string name = String();
    if (!accept_(name)) FailAt(at, "type '" + name + "' is not accepted");
    return name;
  }

  void ReadHeader() {
    if (bytes_.empty()) Fail("the stream is empty");
    if (U8() != static_cast<uint8_t>(ERecordType::SerializedStreamHeader)) FailAt(0, "not a serialization stream header");
    info_.rootId = I32();
    I32();  // header id
    const int32_t major = I32();
    const int32_t minor = I32();
    // The version starts at offset 9: one byte of record type, then 4 of root id and 4 of header
    // id.
    if (major != 1 || minor != 0) FailAt(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  // A library has to come before the first class that names it, because LibraryRef looks only
  // among those read so far.
  void ReadLibrary() {
    const size_t at = pos_;
    const int32_t id = I32();
    std::string name = String();
    if (!info_.libraries.emplace(id, std::move(name)).second) FailAt(at, "library " + std::to_string(id) + " defined twice");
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
    if (t == EPrimitiveType::Single || t == EPrimitiveType::Int32) {
      v.bits = Le(4);
    } else if (t == EPrimitiveType::Char) {
      const size_t at = pos_;
      // At the end of the stream 0 stands in, which asks for one byte, and Need then reports the
      // early end.
      const uint8_t first = bytes_.size() > pos_ ? bytes_[pos_] : 0;
      const size_t n = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : 4;
      Need(n);
      std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
      if (!ValidUtf8(s)) FailAt(at, "invalid UTF-8 character");
      // The mask leaves the lead byte's payload: for 3 bytes 0xFF >> 4 is 0x0F, for 2 bytes 0xFF
      // >> 3 is 0x1F. A lead byte that is not valid has been refused just above.
      uint32_t cp = n == 1 ? first : first & (0xFF >> (n + 1));
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (bytes_[pos_ + k] & 0x3F);
      pos_ += n;
      v.bits = cp;
    } else {
      v.bits = Le(PrimitiveSize(t));
    }
    return v;
  }

  // Reads what follows a binary type: a primitive type byte, a type name, a name with a library
  // id, or nothing for the plain string and object kinds. The offset serves only the error
  // message.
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
    if (!info_.libraries.contains(id)) FailAt(at, "library " + std::to_string(id) + " is not defined");
    return id;
  }

  // The class index is kept with the id, since a later record may borrow the class of this object;
  // strings and arrays pass -1.
  void Define(int32_t id, int32_t classIndex, size_t at) {
    if (!ids_.Add(id, classIndex)) FailAt(at, "object " + std::to_string(id) + " defined twice");
  }

  // A class record: metadata (new or by id), then its members follow.
  Value ReadClass(ERecordType type, size_t at) {
    const int32_t id = I32();
    int32_t classIndex;
    // Such a record carries no metadata, only the id of an earlier object of the same class. The
    // test below zero refuses both an undefined id and the id of a string or array.
    if (type == ERecordType::ClassWithId) {
      const size_t metaAt = pos_;
      const int32_t metadataId = I32();
      classIndex = ids_.Of(metadataId);
      if (classIndex < 0) FailAt(metaAt, "class metadata of object " + std::to_string(metadataId) + " is unknown");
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
        // The kinds of all members come first and their additional information after them in the
        // same order, hence the two passes.
        Need(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) kinds.push_back(static_cast<EBinaryType>(U8()));
        info.memberTypes.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) info.memberTypes.push_back(AdditionalInfo(kinds[static_cast<size_t>(i)], pos_));
      }
      if (type == ERecordType::ClassWithMembersAndTypes || type == ERecordType::ClassWithMembers) info.libraryId = LibraryRef();
      // The index is valid for both runs_ and info_.classes, so the two must grow together.
      classIndex = static_cast<int32_t>(info_.classes.size());
      runs_.push_back(PrimitiveRuns(info));
      info_.classes.push_back(std::move(info));
      // Announced before any object of the class is reported. The reference is into a vector that
      // later classes may move, so a builder should not hold on to it.
      builder_.ClassDeclared(info_.classes.back(), classIndex);
    }
    const ClassInfo& info = info_.classes[static_cast<size_t>(classIndex)];
    const auto count = static_cast<int32_t>(info.memberNames.size());
    // A record with borrowed metadata has no count of its own that could have been checked. Each
    // member takes at least one byte, so this bounds the scratch before it grows.
    if (static_cast<size_t>(count) > Remaining()) FailAt(at, "members of object " + std::to_string(id) + " run past the end");
    // Defined before the members are read: a nested object of the same class may name this very
    // object as the source of its metadata.
    Define(id, classIndex, at);
    if (count == 0) {
      builder_.Class(id, at, classIndex, {});
    } else {
      // The scratch is never shrunk, so that its slots are not cleared for every
      // object: each member is written as it is read, nulls too.
      Push(id, at, classIndex, count, membersTop_, 0);
      // Claims this object's slots at once; objects nested in it then start above them.
      membersTop_ += static_cast<size_t>(count);
      if (members_.size() < membersTop_) members_.resize(membersTop_);
      // A record of plain members, as most are, is done at once.
      if (ReadPlainMembers(stack_.back())) Complete();
    }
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
      // The unit is 0 because a run of nulls can fill a long array from a few bytes, so the length
      // alone proves nothing.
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
    // Primitives have no null runs, so here the length can be held against the bytes: 1000 Int32
    // need 4000.
    if (element.binaryType == EBinaryType::Primitive &&
        static_cast<uint64_t>(length) * PrimitiveSize(element.primitive) > Remaining()) {
      FailAt(at, "array of " + std::to_string(length) + " primitives runs past the end");
    }
    Define(id, -1, at);
    if (length == 0) {
      builder_.Array(id, at, 0, element, {});
    } else {
      // The element type's index is taken before the type is pushed, so it points at the entry
      // added next.
      Push(id, at, -1, length, elements_.size(), static_cast<uint32_t>(elementTypes_.size()));
      elementTypes_.push_back(std::move(element));
    }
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
      // A string is whole in its own record and goes to the builder without a frame.
      case ERecordType::BinaryObjectString: {
        const int32_t id = I32();
        std::string text = String();
        Define(id, -1, at);
        builder_.String(id, at, std::move(text));
        return Value::Reference(id);
      }
      case ERecordType::SerializedStreamHeader:
      case ERecordType::MessageEnd:
        FailAt(at, "unexpected record type " + std::to_string(static_cast<int>(type)));
      default: break;
    }
    FailAt(at, "unknown record type " + std::to_string(static_cast<int>(type)));
  }

  // Reads the values of the object on top of the stack until it is complete or
  // one of them opens a nested object, whose frame is then on top.
  void ReadValues() {
    const size_t frameIndex = stack_.size() - 1;
    if (stack_[frameIndex].classIndex < 0) {
      ReadElements(frameIndex);
    } else {
      ReadMembers(frameIndex);
    }
  }

  void ReadMembers(size_t frameIndex) {
    while (true) {
      // Taken afresh: a value record may declare a class.
      Frame& f = stack_[frameIndex];
      if (ReadPlainMembers(f)) return;
      // next is advanced before the value is read: if that opens a nested object, this frame later
      // resumes at the member after it.
      if (!ReadRecordValue(frameIndex, f.next++, false)) return;
    }
  }

  // Reads the members that are no object of their own: declared primitives
  // (a run of 4-byte ones in one go, as most of a record is), nulls, 4-byte
  // primitives given with their type and references. False at any other record.
  bool ReadPlainMembers(Frame& f) {
    const ClassInfo& info = info_.classes[static_cast<size_t>(f.classIndex)];
    const uint8_t* runs = runs_[static_cast<size_t>(f.classIndex)].data();
    Value* out = members_.data() + f.base;
    // Kept in a register, and in the frame when the members stop.
    size_t next = static_cast<size_t>(f.next);
    const auto count = static_cast<size_t>(f.count);
    while (next < count) {
      if (const uint8_t run = runs[next]; run > 0) {
        // Leaves the loop with next still on the run, so that the check after the loop can report
        // the early end.
        if (Remaining() < 4 * size_t{run}) break;
        const MemberType* types = info.memberTypes.data();
        const uint8_t* p = bytes_.data() + pos_;
        for (size_t i = next; i < next + run; ++i, p += 4) out[i] = {Load32(p), 0, Value::EKind::Primitive, types[i].primitive};
        next += run;
        pos_ += 4 * size_t{run};
        continue;
      }
      if (info.hasTypes && info.memberTypes[next].binaryType == EBinaryType::Primitive) {
        out[next] = Primitive(info.memberTypes[next].primitive);
        ++next;
        continue;
      }
      if (Remaining() == 0) break;
      // Only looked at, not consumed: when the record is not a plain one, ReadRecordValue must
      // find it from its first byte.
      const auto type = static_cast<ERecordType>(bytes_[pos_]);
      if (type == ERecordType::ObjectNull) {
        out[next] = Value{};
        ++pos_;
      } else if (type == ERecordType::MemberPrimitiveTyped && Remaining() >= 6 &&
                 (bytes_[pos_ + 1] == static_cast<uint8_t>(EPrimitiveType::Single) ||
                  bytes_[pos_ + 1] == static_cast<uint8_t>(EPrimitiveType::Int32))) {
        // Six bytes in all: the record type, the primitive type, then 4 of payload from offset 2.
        out[next] = {Load32(bytes_.data() + pos_ + 2), 0, Value::EKind::Primitive, static_cast<EPrimitiveType>(bytes_[pos_ + 1])};
        pos_ += 6;
      } else if (type == ERecordType::MemberReference && Remaining() >= 5) {
        const auto id = static_cast<int32_t>(static_cast<uint32_t>(Load32(bytes_.data() + pos_ + 1)));
        references_.emplace_back(id, pos_);
        out[next] = Value::Reference(id);
        pos_ += 5;
      } else {
        break;
      }
      ++next;
    }
    f.next = static_cast<int32_t>(next);
    if (next < count && runs[next] > 0) Need(4 * size_t{runs[next]});  // fails, as the run does not fit
    return next >= count;
  }

  void ReadElements(size_t frameIndex) {
    while (true) {
      Frame& f = stack_[frameIndex];
      if (f.next >= f.count) return;
      const MemberType& declared = elementTypes_[f.element];
      // Primitive elements follow each other bare, without a record type before each.
      if (declared.binaryType == EBinaryType::Primitive) {
        Store(f, f.next++, Primitive(declared.primitive));
        continue;
      }
      // A run of references, as an array of records is, in one go.
      const uint8_t* p = bytes_.data() + pos_;
      const uint8_t* const end = bytes_.data() + bytes_.size();
      int32_t i = f.next;
      // Five bytes a reference: the record type and a 4-byte id. The distance to the end is tested
      // before the byte is read.
      for (; i < f.count && end - p >= 5 && *p == static_cast<uint8_t>(ERecordType::MemberReference); ++i, p += 5) {
        const auto id = static_cast<int32_t>(static_cast<uint32_t>(Load32(p + 1)));
        references_.emplace_back(id, static_cast<size_t>(p - bytes_.data()));
        elements_.emplace_back(i, Value::Reference(id));
      }
      // With at least one reference taken, the loop starts over; otherwise the record is of
      // another kind and goes to ReadRecordValue.
      if (i > f.next) {
        f.next = i;
        pos_ = static_cast<size_t>(p - bytes_.data());
        continue;
      }
      if (!ReadRecordValue(frameIndex, f.next++, true)) return;
    }
  }

  // One value given as a record; false when it opened a nested object.
  bool ReadRecordValue(size_t frameIndex, int32_t index, bool isArray) {
    while (true) {
      Frame& f = stack_[frameIndex];
      const size_t at = pos_;
      const auto type = static_cast<ERecordType>(U8());
      switch (type) {
        // A library may be declared just before a value; it fills no slot, so the loop goes on to
        // the value itself.
        case ERecordType::BinaryLibrary: ReadLibrary(); continue;
        case ERecordType::ObjectNull:
          // The slot may still hold a value of an earlier object, so a null has to be written. In
          // an array a null is simply not listed.
          if (!isArray) members_[f.base + static_cast<size_t>(index)] = Value{};
          return true;
        case ERecordType::ObjectNullMultiple256:
        case ERecordType::ObjectNullMultiple: {
          if (!isArray) FailAt(at, "a run of nulls inside a class record");
          const int32_t n = type == ERecordType::ObjectNullMultiple256 ? U8() : I32();
          // Compared by subtraction, so that index + n cannot overflow: at index 4 of 10 a run may
          // be at most 6 long.
          if (n < 1 || n > f.count - index) FailAt(at, "run of " + std::to_string(n) + " nulls overruns the array");
          // Replaces the single step the caller took: a run of 3 at index 4 makes 7 the next
          // index.
          f.next = index + n;
          return true;
        }
        case ERecordType::MemberReference: {
          const int32_t id = I32();
          references_.emplace_back(id, at);
          Store(f, index, Value::Reference(id));
          return true;
        }
        case ERecordType::MemberPrimitiveTyped: {
          const EPrimitiveType t = PrimitiveTypeByte();
          Store(f, index, Primitive(t));
          return true;
        }
        default: {
          // May push a frame, whose scratch begins above this element's: the
          // element's place is taken first and filled through its index.
          size_t place = 0;
          if (isArray) {
            place = elements_.size();
            elements_.emplace_back(index, Value{});
          }
          const Value v = ReadObjectRecord(type, at);
          if (isArray) {
            elements_[place].second = v;
          } else {
            // The frame is looked up again, since reading the record may have grown the stack and
            // left f dangling.
            members_[stack_[frameIndex].base + static_cast<size_t>(index)] = v;
          }
          // True also for a nested object that was complete at once, such as a string or a record
          // of plain members; false only when its frame is still open on top.
          return stack_.size() == frameIndex + 1;
        }
      }
    }
  }

  // Elements are appended with their index, so calls must come in ascending order; a class member
  // has its own slot.
  void Store(Frame& f, int32_t index, const Value& v) {
    if (f.classIndex < 0) {
      elements_.emplace_back(index, v);
    } else {
      members_[f.base + static_cast<size_t>(index)] = v;
    }
  }

  std::span<const uint8_t> bytes_;
  const TypeFilter& accept_;
  Builder& builder_;
  size_t pos_ = 0;
  StreamInfo info_;
  // bytes_ has to stay declared above, because members are initialised in that order and its size
  // is needed here.
  Ids ids_{bytes_.size()};
  std::vector<Frame> stack_;
  std::vector<Value> members_;                      // of the class objects being read
  size_t membersTop_ = 0;                           // members_ in use
  std::vector<std::vector<uint8_t>> runs_;          // PrimitiveRuns of each class
  std::vector<std::pair<int32_t, Value>> elements_;  // of the arrays being read
  std::vector<MemberType> elementTypes_;             // of the arrays being read
  // Each referenced id with the offset of its record, for the check at the end.
  std::vector<std::pair<int32_t, size_t>> references_;
};

// Keeps every object as it comes.
class GraphBuilder final : public Builder {
 public:
  // The size is passed on to Graph::Add, which uses it to choose between table and hash map.
  GraphBuilder(Graph& graph, size_t streamSize) : graph_(graph), streamSize_(streamSize) {}
  // Nothing to keep here: the classes arrive together in the StreamInfo once the stream is read.
  void ClassDeclared(const ClassInfo&, int32_t) override {}
  void String(int32_t id, size_t offset, std::string&& text) override {
    Object& o = Add(id, Object::EKind::String, offset);
    o.text = std::move(text);
  }
  void Class(int32_t id, size_t offset, int32_t classIndex, std::span<const Value> members) override {
    Object& o = Add(id, Object::EKind::Class, offset);
    o.classIndex = classIndex;
    // Taken before the append: with 10 values present, an object of 3 members gets 10 and owns 10
    // to 12.
    o.firstMember = static_cast<uint32_t>(graph_.values.size());
    graph_.values.insert(graph_.values.end(), members.begin(), members.end());
  }
  void Array(int32_t id, size_t offset, int32_t length, const MemberType& element,
             std::span<const std::pair<int32_t, Value>> elements) override {
    Object& o = Add(id, Object::EKind::Array, offset);
    o.length = length;
    o.elementType = element;
    // Copied, because the span is valid only during the call; the elements already come in
    // ascending order.
    o.elements.assign(elements.begin(), elements.end());
  }

 private:
  Object& Add(int32_t id, Object::EKind kind, size_t offset) {
    Object* o = graph_.Add(id, streamSize_);  // the reader has refused ids defined twice
    o->kind = kind;
    o->offset = offset;
    return *o;
  }
  Graph& graph_;
  size_t streamSize_;
};

}  // namespace

// Objects are reported while reading goes on, so when this throws, the builder may already hold
// some of them.
StreamInfo ReadStream(std::span<const uint8_t> bytes, const TypeFilter& accept, Builder& builder) {
  return Parser(bytes, accept, builder).Run();
}

Graph ReadStream(std::span<const uint8_t> bytes, const TypeFilter& accept) {
  Graph graph;
  GraphBuilder builder(graph, bytes.size());
  StreamInfo info = ReadStream(bytes, accept, builder);
  // Until these moves the objects' class indexes point into a list the graph does not have yet. A
  // failure never gets this far, so the caller sees no half-filled graph.
  graph.rootId = info.rootId;
  graph.classes = std::move(info.classes);
  graph.libraries = std::move(info.libraries);
  graph.endOffset = info.endOffset;
  return graph;
}

}  // namespace nrbf
