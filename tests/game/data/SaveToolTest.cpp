// `hammerhold save dump` and `save build`, run as the user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "game/data/SaveFormat.h"
#include "game/data/SaveJson.h"
#include "support/SaveSamples.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

struct ToolRun {
  // The exit code, or -1 when the process did not exit by itself, for example when a signal ended
  // it.
  int code;
  std::string out, err;
};

ToolRun Hammerhold(const TempDir& dir, const std::string& args) {
  // The executable's path is a string literal joined at compile time. Paths are put in single
  // quotes for the shell, and args must bring quotes of its own. Each run overwrites out and err
  // in the folder, so both are read before returning.
  const std::string command =
      "'" HH_HAMMERHOLD_EXE "' " + args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  // std::system gives a wait status and not the exit code, so it has to be unpacked.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out"), ReadText(dir / "err")};
}

TEST(SaveToolTest, DumpAndBuildRoundTrip) {
  TempDir dir;
  WriteText(dir / "edxy.dat", EncodeSave(samples::Rich()));
  const ToolRun dump = Hammerhold(dir, "save dump '" + (dir / "edxy.dat").string() + "'");
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_EQ(dump.out, SaveToJson(DecodeSave(testing::AsBytes(EncodeSave(samples::Rich())))));
  WriteText(dir / "edxy.json", dump.out);
  const ToolRun build = Hammerhold(dir, "save build '" + (dir / "edxy.json").string() + "' '" + (dir / "built.dat").string() + "'");
  ASSERT_EQ(build.code, 0) << build.err;
  // Compared as JSON and not as bytes: the JSON does not carry the change counters, so the built
  // file may differ from the first one while holding the same data.
  EXPECT_EQ(SaveToJson(DecodeSave(testing::ReadBytes(dir / "built.dat"))), dump.out);
}

TEST(SaveToolTest, DamagedFilesExitWithTwo) {
  TempDir dir;
  const std::string rich = EncodeSave(samples::Rich());
  std::string foreign = rich;
  const size_t at = foreign.find("UnitData");
  // The new name is as long as the old one, so the length prefixes and all later offsets stay
  // valid and only the name is unknown.
  foreign.replace(at, 8, "UnitDatX");
  const std::pair<const char*, std::string> files[] = {
      {"truncated", rich.substr(0, rich.size() / 2)},
      {"flipped", std::string(1, '\x01') + rich.substr(1)},
      {"foreign", foreign},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : files) {
    WriteText(dir / name, bytes);
    const ToolRun r = Hammerhold(dir, "save dump '" + (dir / name).string() + "'");
    EXPECT_EQ(r.code, 2) << name;
    // Nothing may be printed before the whole file has been decoded, or a script could take half a
    // dump for a good one.
    EXPECT_TRUE(r.out.empty()) << name;
    EXPECT_NE(r.err.find("offset"), std::string::npos) << name << ": " << r.err;
  }
  EXPECT_EQ(Hammerhold(dir, "save dump '" + (dir / "missing").string() + "'").code, 2);
}

TEST(SaveToolTest, BadJsonExitsWithTwoAndLeavesNoFile) {
  TempDir dir;
  const char* jsons[] = {
      "{\"dicSlot\": {}, \"$type\": \"GameData\"}",
      "{\"$type\": \"GameData\", \"dicSlot\": {\"Slot1\": {\"playerData\": {\"x\": \"fast\"}}}}",
      "{\"$type\": \"AdsData\", \"dicAds\": {\"lost\": 4294967296}}",
      "{\"$type\": \"GameData\", \"dicSlot\": ",
  };
  // The cases are a type key that is not first, a text for a number, 2^32, which would wrap to 0
  // in 32 bits, and a document that breaks off. In each the JSON must be refused before the output
  // or its temporary file is left behind.
  for (const char* json : jsons) {
    WriteText(dir / "in.json", json);
    const ToolRun r = Hammerhold(dir, "save build '" + (dir / "in.json").string() + "' '" + (dir / "out.dat").string() + "'");
    EXPECT_EQ(r.code, 2) << json;
    EXPECT_FALSE(r.err.empty()) << json;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dat")) << json;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dat.tmp")) << json;
  }
}

}  // namespace
}  // namespace hammerhold
