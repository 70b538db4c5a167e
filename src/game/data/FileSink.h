#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace hammerhold {

// Replaces a file whole or not at all: the bytes go to a temporary file in the
// same folder, created afresh (never through a link left there), which is
// flushed to disk and then renamed over the target. A failure throws
// std::system_error and leaves the target as it was.
class FileSink {
 public:
  virtual ~FileSink() = default;
  void Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes);

 protected:
  // The system calls of a replace, one each; tests override them to watch
  // their order or to fail one. Each returns what the call returns.
  virtual ssize_t WriteSome(int fd, const uint8_t* data, size_t length, size_t offset);
  virtual int Flush(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace hammerhold
