// The save and ads files as the game controller uses them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/data/SaveFiles.h"
#include "game/data/SaveFormat.h"
#include "game/data/SaveTypes.h"
#include "nrbf/Writer.h"
#include "support/DescribeSave.h"
#include "support/SaveSamples.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

using testing::AsBytes;
using testing::ReadBytes;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// A save stream of one slot whose Slot class has no dicMissionCubeData member,
// as files of earlier versions have.
std::string SlotWithoutCubeMember() {
  const SaveLayouts& l = SaveLayouts::Get();
  // Works on a copy, since SaveLayouts::Get() hands out a shared object. Names and types are
  // parallel lists, so both lose their last entry, which has to be dicMissionCubeData for this
  // sample to be what it claims.
  nrbf::ClassLayout oldSlot = l.slot;
  oldSlot.memberNames.pop_back();
  oldSlot.memberTypes.pop_back();
  std::string out;
  nrbf::Writer w(out);
  w.Header(1);
  w.Library(kLibraryId, l.library);
  w.Class(1, l.gameData, kLibraryId);
  // References may point forward: 3 is the map that follows, and 4, 5 and 8 are likewise named
  // before their records are written. Each id must match the one given to its record later.
  w.Reference(3);
  w.Class(3, l.mapOfSlot.withPairs, 0);
  // The four members of a .NET dictionary in their stored order: version 1, comparer, table size 3
  // and the array of pairs.
  w.Int32(1);
  w.Reference(4);
  w.Int32(3);
  w.Reference(5);
  w.Class(4, l.comparer, 0);
  w.BinaryArray(5, 1, l.mapOfSlot.pairElement);
  w.Class(6, l.mapOfSlot.pair, 0);
  w.String(7, "Slot1");
  w.Reference(8);
  w.Class(8, oldSlot, kLibraryId);
  // Three values for the three members left in oldSlot. A fourth would be read as the next record
  // and not as part of the slot.
  w.String(9, "Hall");
  w.Null();
  w.Null();
  w.End();
  return out;
}

struct LoadCase {
  const char* name;
  std::function<std::string()> file;  // nullptr: no file
  int errors;
  std::string slots;  // "" when none
};

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

std::string SlotNames(const GameData& g) {
  std::string names;
  // A missing map gives "null" and an empty one gives "", so a case that expects "" also proves
  // that Load left a map in place.
  if (!g.dicSlot) return "null";
  for (const auto& s : *g.dicSlot) names += (names.empty() ? "" : ",") + s.key;
  return names;
}

TEST_P(LoadTest, StartsWithTheSlotsTheFileHolds) {
  const LoadCase& c = GetParam();
  TempDir dir;
  SaveFiles files(dir.Path());
  if (c.file) WriteText(files.SavePath(), c.file());
  engine::LogCapture log;
  GameData g;
  files.Load(g);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors);
  EXPECT_EQ(SlotNames(g), c.slots);
  if (!g.dicSlot) return;
  // Load gives a slot an empty cube map when the file holds null or has no such member, so code
  // after it can use the map without a check.
  for (const auto& s : *g.dicSlot) EXPECT_TRUE(s.value.dicMissionCubeData.has_value()) << s.key;
}

// A missing file is a normal first start and logs nothing, while a file that is there but cannot
// be read as a save logs one error. Bytes after the end record are ignored. In the rich sample
// Slot2 is the slot whose cube map is null.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, LoadTest,
    ::testing::Values(
        LoadCase{"NoFile", nullptr, 0, ""}, LoadCase{"EmptyFile", [] { return std::string(); }, 1, ""},
        LoadCase{"AdsDataRoot", [] { return EncodeSave(samples::Ads()); }, 1, ""},
        LoadCase{"SlotWithNullCubeMap", [] { return EncodeSave(samples::Rich()); }, 0, "Slot2,Slot1,Slot3"},
        LoadCase{"SlotWithoutCubeMember", SlotWithoutCubeMember, 0, "Slot1"},
        LoadCase{"TailAfterTheEndRecord",
                 [] { return EncodeSave(samples::Rich()) + std::string(300, '\x5A'); }, 0, "Slot2,Slot1,Slot3"},
        LoadCase{"Truncated", [] { return EncodeSave(samples::Rich()).substr(0, 200); }, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFilesTest, ShorterSaveReplacesALongerFileWhole) {
  TempDir dir;
  SaveFiles files(dir.Path());
  files.Save(samples::Rich());
  GameData small;
  small.dicSlot->Add("Slot1", Slot{});
  files.Save(small);
  // Compares the bytes and not just what loads: if the old file's longer tail stayed behind, Load
  // would ignore it after the end record and the check below would still pass.
  EXPECT_EQ(ReadText(files.SavePath()), EncodeSave(small));
  GameData read;
  files.Load(read);
  EXPECT_EQ(describe::Of(read), describe::Of(small));
}

TEST(SaveFilesTest, AdsFileHoldsEveryCount) {
  TempDir dir;
  SaveFiles files(dir.Path());
  AdsData ads;
  for (const char* occasion : {"lost", "home", "lost", "lost"}) {
    const int32_t* count = ads.dicAds->Find(occasion);
    // Find gives null for an occasion not seen yet, which starts at 1. The file is written and
    // read back after each step, so lost goes 1, 2, 3 with home in between.
    ads.dicAds->Set(occasion, count ? *count + 1 : 1);
    files.SaveAds(ads);
    AdsData read;
    files.LoadAds(read);
    EXPECT_EQ(describe::Of(read), describe::Of(ads)) << occasion;
  }
  EXPECT_EQ(*ads.dicAds->Find("lost"), 3);
  WriteText(files.AdsPath(), "damaged");
  AdsData read;
  EXPECT_THROW(files.LoadAds(read), std::exception) << "LoadAds lets its failure through";
}

TEST(SaveFilesTest, UnreadableFileIsKeptAsideByTheNextSave) {
  TempDir dir;
  SaveFiles files(dir.Path());
  const std::string damaged = EncodeSave(samples::Rich()).substr(0, 500);
  WriteText(files.SavePath(), damaged);
  GameData g;
  files.Load(g);
  // The capture starts after the failed Load, so the path it finds was logged by Save.
  engine::LogCapture log;
  g.dicSlot->Add("Slot1", Slot{});
  files.Save(g);
  EXPECT_EQ(ReadText(files.UnreadablePath()), damaged);
  EXPECT_TRUE(log.Contains(files.UnreadablePath().string())) << "the log says where it went";
  GameData read;
  files.Load(read);
  EXPECT_EQ(SlotNames(read), "Slot1");
  // The second save follows a good load. If it moved the current file aside as well, it would
  // replace the only copy of the damaged one.
  files.Save(read);
  EXPECT_EQ(ReadText(files.UnreadablePath()), damaged) << "a readable save is not moved aside";
}

// Writes the first `limit` bytes for real, then fails as a full disk does.
class FullDisk : public FileSink {
 public:
  explicit FullDisk(size_t limit) : limit_(limit) {}

 protected:
  ssize_t WriteSome(int fd, const uint8_t* data, size_t length, size_t offset) override {
    // The test for the limit comes first, so the unsigned subtraction below cannot wrap. With a
    // limit of 10 and 100 bytes to write, the call at offset 0 writes at most 10 bytes, and the
    // call at offset 10 fails. This also makes the caller cope with short writes.
    if (offset >= limit_) {
      errno = ENOSPC;
      return -1;
    }
    return FileSink::WriteSome(fd, data, std::min(length, limit_ - offset), offset);
  }

 private:
  size_t limit_;
};

TEST(SaveFilesTest, SaveFailingAtAnyOffsetLeavesThePreviousFileWhole) {
  TempDir dir;
  const GameData previous = samples::Rich();
  SaveFiles(dir.Path()).Save(previous);
  const std::string before = ReadText(dir / "edxy.dat");
  GameData next = samples::Rich();
  next.dicSlot->Remove("Slot3");
  const size_t size = EncodeSave(next).size();
  // Each limit below the full size leaves at least one byte unwritten, so each of these saves must
  // throw; a limit equal to the size would succeed. Limit 0 fails on the first write.
  for (size_t limit = 0; limit < size; ++limit) {
    SaveFiles files(dir.Path(), std::make_shared<FullDisk>(limit));
    ASSERT_THROW(files.Save(next), std::system_error) << limit;
    ASSERT_EQ(ReadText(dir / "edxy.dat"), before) << "failed at " << limit;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "edxy.dat.tmp"));
  GameData read;
  engine::LogCapture log;
  SaveFiles(dir.Path()).Load(read);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  GameData repaired = samples::Rich();
  // Load fills in the null cube map of Slot2, so the expected data needs it too.
  repaired.dicSlot->Find("Slot2")->dicMissionCubeData.emplace();
  EXPECT_EQ(describe::Of(read), describe::Of(repaired));
}

TEST(SaveFilesTest, SaveIntoAMissingFolderFails) {
  TempDir dir;
  SaveFiles files(dir / "missing");
  EXPECT_THROW(files.Save(GameData{}), std::system_error);
  EXPECT_THROW(files.SaveAds(AdsData{}), std::system_error);
}

// What can sit at the save path besides a save; each is refused at once with
// one error, taken for no slots, and kept aside by the next save.
struct OddFile {
  const char* name;
  std::function<void(const std::filesystem::path& path)> make;
};

class OddFileTest : public ::testing::TestWithParam<OddFile> {};

TEST_P(OddFileTest, IsRefusedLoggedAndKeptAside) {
  TempDir dir;
  SaveFiles files(dir.Path());
  GetParam().make(files.SavePath());
  GameData g = samples::Rich();
  engine::LogCapture log;
  // The time limit catches a read without an end: opening a pipe that has no writer can block for
  // good, and /dev/zero never runs out.
  const auto start = std::chrono::steady_clock::now();
  files.Load(g);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "read no further than a save can be long";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("edxy.dat"));
  EXPECT_EQ(SlotNames(g), SlotNames(samples::Rich())) << "a refused file changes nothing in memory";
  files.Save(g);
  std::error_code ec;
  // symlink_status looks at the link itself. A check that follows links would report the dangling
  // link and the link loop as absent although they were moved here.
  EXPECT_NE(std::filesystem::symlink_status(files.UnreadablePath(), ec).type(), std::filesystem::file_type::not_found);
  GameData read;
  files.Load(read);
  EXPECT_EQ(SlotNames(read), SlotNames(samples::Rich()));
}

INSTANTIATE_TEST_SUITE_P(
    SaveFiles, OddFileTest,
    ::testing::Values(
        OddFile{"Fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        OddFile{"LinkToDevZero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        OddFile{"HugeFile",
                [](const auto& p) {
                  // The file starts with a whole, valid save, and a tail alone is no reason to
                  // refuse one, so it is the length of 2 GiB that must be noticed.
                  WriteText(p, EncodeSave(samples::Rich()));
                  std::filesystem::resize_file(p, std::uintmax_t(2) << 30);  // sparse: costs no disk
                }},
        OddFile{"Folder", [](const auto& p) { std::filesystem::create_directory(p); }},
        OddFile{"DanglingLink", [](const auto& p) { std::filesystem::create_symlink("nowhere.dat", p); }},
        OddFile{"LinkLoop", [](const auto& p) { std::filesystem::create_symlink(p.filename(), p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Notes every system call of a replace; the one named `failing` fails.
class WatchedSink : public FileSink {
 public:
  // The default empty name matches no call, so such a sink only records.
  explicit WatchedSink(std::string failing = "") : failing_(std::move(failing)) {}
  std::vector<std::string> calls;

 protected:
  ssize_t WriteSome(int fd, const uint8_t* data, size_t length, size_t offset) override {
    // Writes in a row are noted once, so the expected list does not depend on how many pieces the
    // data goes out in.
    if (calls.empty() || calls.back() != "write") calls.push_back("write");
    return Fails("write") ? -1 : FileSink::WriteSome(fd, data, length, offset);
  }
  int Flush(int fd) override {
    calls.push_back("flush");
    return Fails("flush") ? -1 : FileSink::Flush(fd);
  }
  int Close(int fd) override {
    calls.push_back("close");
    if (Fails("close")) {
      // The descriptor is really closed before the failure is reported, or each such test would
      // leak one. errno is set again afterwards because the real close may change it.
      FileSink::Close(fd);
      errno = EIO;
      return -1;
    }
    return FileSink::Close(fd);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    calls.push_back("rename");
    return Fails("rename") ? -1 : FileSink::Rename(from, to);
  }

 private:
  bool Fails(const std::string& call) {
    if (call != failing_) return false;
    // Callers learn the reason of a failed call from errno, so it has to be set before -1 is
    // returned.
    errno = EIO;
    return true;
  }
  std::string failing_;
};

TEST(SaveFilesTest, SaveIsFlushedBeforeItReplacesTheOldFile) {
  TempDir dir;
  auto watched = std::make_shared<WatchedSink>();
  SaveFiles(dir.Path(), watched).Save(samples::Rich());
  // The data must reach the disk before the rename makes it the save. In the other order, a power
  // cut could leave the new name on a file whose contents were never stored.
  EXPECT_EQ(watched->calls, (std::vector<std::string>{"write", "flush", "close", "rename"}));
  const std::string before = ReadText(dir / "edxy.dat");
  GameData next;
  next.dicSlot->Add("Slot1", Slot{});
  for (const char* step : {"write", "flush", "close", "rename"}) {
    auto failing = std::make_shared<WatchedSink>(step);
    EXPECT_THROW(SaveFiles(dir.Path(), failing).Save(next), std::system_error) << step;
    EXPECT_EQ(ReadText(dir / "edxy.dat"), before) << "a failed " << step << " leaves the old file";
    // A failed step also removes the temporary file, even when only the rename failed and the data
    // was complete.
    EXPECT_FALSE(std::filesystem::exists(dir / "edxy.dat.tmp")) << step;
  }
}

TEST(SaveFilesTest, SaveNeverWritesThroughALinkAtTheTemporaryName) {
  TempDir dir;
  WriteText(dir / "victim", "keep me");
  std::filesystem::create_symlink(dir / "victim", dir / "edxy.dat.tmp");
  SaveFiles files(dir.Path());
  files.Save(samples::Rich());
  EXPECT_EQ(ReadText(dir / "victim"), "keep me");
  // Writing through the link would change the victim, and renaming the link would leave a link at
  // the save path. The first is ruled out by the victim's text, the second by looking at the path
  // without following it.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(files.SavePath())));
  EXPECT_EQ(ReadText(files.SavePath()), EncodeSave(samples::Rich()));
  // A stale temporary file of a crashed save is no obstacle either.
  WriteText(dir / "edxy.dat.tmp", "stale");
  files.Save(GameData{});
  EXPECT_EQ(ReadText(files.SavePath()), EncodeSave(GameData{}));
  EXPECT_FALSE(std::filesystem::exists(dir / "edxy.dat.tmp"));
}

}  // namespace
}  // namespace hammerhold
