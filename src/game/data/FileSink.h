#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace hammerhold {

// Replaces a file whole or not at all: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target. A
// failure throws std::system_error and leaves the target as it was.
class FileSink {
 public:
  virtual ~FileSink() = default;
  void Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes);

 protected:
  // One write(2); tests override it to fail at a chosen offset.
  virtual ssize_t WriteSome(int fd, const uint8_t* data, size_t length, size_t offset);
};

}  // namespace hammerhold
