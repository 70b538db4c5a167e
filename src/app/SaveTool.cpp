/*
 * Converts saves to JSON and back, holding the whole input in memory and finishing the conversion
 * before any output starts. An exception on the way ends as one message on err and exit code 2.
 */
#include "app/SaveTool.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "game/data/FileSink.h"
#include "game/data/SaveFormat.h"
#include "game/data/SaveJson.h"

namespace hammerhold {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace

int SaveDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::string json;
  try {
    // The string from ReadAll is a temporary that lives to the end of this statement, so the span
    // over it stays valid while DecodeSave reads.
    json = SaveToJson(DecodeSave(Bytes(ReadAll(file))));
  } catch (const std::exception& e) {
    err << "hammerhold: " << file.string() << ": " << e.what() << "\n";
    return 2;
  }
  out << json;
  return 0;
}

int SaveBuild(const std::filesystem::path& json, const std::filesystem::path& file, std::ostream& err) {
  try {
    const SaveRoot root = SaveFromJson(ReadAll(json));
    // The variant's current type picks the EncodeSave overload.
    const std::string bytes = std::visit([](const auto& r) { return EncodeSave(r); }, root);
    FileSink().Replace(file, Bytes(bytes));
  } catch (const std::exception& e) {
    err << "hammerhold: " << json.string() << ": " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace hammerhold
