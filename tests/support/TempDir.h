/*
 * Gives a test a folder of its own for as long as the TempDir lives, with helpers that move whole
 * files between disk and memory.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its contents.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace hammerhold::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so the path is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "hammerhold-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  ~TempDir() {
    // The error code form keeps a failed removal from throwing out of the destructor, which would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other is still in use.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as empty, not as an error.
inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  const std::string s = ReadText(file);
  return {s.begin(), s.end()};
}
// Only a view: s must outlive the span and stay unchanged.
inline std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
inline void WriteText(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

}  // namespace hammerhold::testing
