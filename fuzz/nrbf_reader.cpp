// libFuzzer target: the save reader on any bytes must read or throw
// nrbf::FormatError, nothing else; what it reads must write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/data/SaveFormat.h"
#include "nrbf/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hammerhold;
  SaveRoot root;
  try {
    root = DecodeSave(std::span<const uint8_t>(data, size));
  } catch (const nrbf::FormatError&) {
    return 0;
  }
  const std::string bytes = std::visit([](const auto& r) { return EncodeSave(r); }, root);
  const SaveRoot again = DecodeSave(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  const std::string twice = std::visit([](const auto& r) { return EncodeSave(r); }, again);
  if (twice != bytes) std::abort();
  return 0;
}
