#include "game/data/SaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/SaveFormat.h"

namespace hammerhold {
namespace {

// Far above any real save, so that a huge file is refused before it is read.
constexpr off_t kMaxFileBytes = 64 << 20;

// The bytes of a regular file of at most kMaxFileBytes. Anything else at the
// path (a FIFO, a device, a folder, a dangling link) is refused without
// blocking on it.
std::vector<uint8_t> ReadRegular(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw std::system_error(errno, std::generic_category(), "cannot examine " + path.string());
  if (!S_ISREG(st.st_mode)) throw std::runtime_error(path.string() + " is not a regular file");
  if (st.st_size > kMaxFileBytes) {
    throw std::runtime_error(path.string() + " holds " + std::to_string(st.st_size) + " bytes, more than a save can");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
    if (n == 0) break;  // shortened while read: what is there is judged by the decoder
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// Whether anything, even a dangling link, is at the path.
bool Occupied(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace

SaveFiles::SaveFiles(std::filesystem::path dataFolder, std::shared_ptr<FileSink> sink)
    : dataFolder_(std::move(dataFolder)), sink_(std::move(sink)) {}

void SaveFiles::Save(const GameData& gameData) {
  const std::string bytes = EncodeSave(gameData);
  if (saveUnreadable_ && Occupied(SavePath())) {
    // Keep what could not be read rather than destroy it with this save.
    std::filesystem::rename(SavePath(), UnreadablePath());
    engine::Log::Warning("The save file could not be read; kept it as " + UnreadablePath().string());
  }
  saveUnreadable_ = false;
  sink_->Replace(SavePath(), Bytes(bytes));
}

void SaveFiles::Load(GameData& gameData) {
  const auto path = SavePath();
  if (!Occupied(path)) return;
  try {
    GameData read = DecodeGameData(ReadRegular(path));
    gameData = std::move(read);
    if (gameData.dicSlot) {
      for (auto& slot : *gameData.dicSlot) {
        if (!slot.value.dicMissionCubeData) slot.value.dicMissionCubeData.emplace();
      }
    }
  } catch (const std::exception& e) {
    saveUnreadable_ = true;
    engine::Log::Error(std::string("Cannot load ") + path.string() + ": " + e.what());
  }
}

void SaveFiles::SaveAds(const AdsData& adsData) { sink_->Replace(AdsPath(), Bytes(EncodeSave(adsData))); }

void SaveFiles::LoadAds(AdsData& adsData) {
  const auto path = AdsPath();
  if (!Occupied(path)) return;
  AdsData read = DecodeAdsData(ReadRegular(path));
  if (!read.dicAds) read.dicAds.emplace();
  adsData = std::move(read);
}

}  // namespace hammerhold
