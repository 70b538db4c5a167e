/*
 * Writes a byte span to a temporary sibling file and swaps it in for the target. The steps run in
 * a fixed order: write, flush, close, rename, then flush the folder, so the target's name never
 * points at half-written data. Failures up to the rename remove the temporary and surface through
 * one throwing helper that reads errno.
 */
#include "game/data/FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/Platform.h"

namespace hammerhold {
namespace {

[[noreturn]] void Throw(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

}  // namespace

ssize_t FileSink::WriteSome(int fd, const uint8_t* data, size_t length, size_t) { return ::write(fd, data, length); }
int FileSink::Flush(int fd) { return ::fsync(fd); }
int FileSink::Close(int fd) { return ::close(fd); }
int FileSink::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str());
}

void FileSink::Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  // A stale temporary (or a link planted there) goes first; the new one is
  // created exclusively, so nothing at that name is ever written through.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) Throw("cannot remove the stale", temporary);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Throw("cannot create", temporary);
  // Closing and unlinking may overwrite errno, so the original error is saved first and restored
  // for Throw.
  auto fail = [&](const char* what) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    Throw(what, temporary);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may be partial: if 4096 of 10000 bytes go out, the next call starts at 4096 with
    // 5904 left.
    const ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied.
      if (n == 0) errno = EIO;
      fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  if (Flush(fd) != 0) fail("cannot flush");
  // Doesn't use fail, which would close the descriptor a second time.
  if (Close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    Throw("cannot close", temporary);
  }
  if (Rename(temporary, target) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    Throw("cannot replace", target);
  }
  // The rename itself lasts only once the folder is flushed too.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // The target is already replaced here, so failing to open the folder isn't reported.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  engine::PersistDataFolder();
}

}  // namespace hammerhold
