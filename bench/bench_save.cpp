// Writing and reading a large save (3 slots, 50 rooms each, 100 units a room):
// ours against BinaryFormatter on Mono, on the same graph in the same run. The
// two sides take turns, one write or read each, so that both meet the same
// load of the machine; the medians are compared.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/data/EUnitType.h"
#include "game/data/SaveFormat.h"
#include "../tests/support/SaveSamples.h"

// POSIX leaves this declaration to the program; handing it to posix_spawnp gives the peer this
// process's own environment.
extern char** environ;

namespace {

using namespace hammerhold;
using samples::Unit;

constexpr int kRounds = 15;

// Builds 3 × 50 × 100 = 15,000 room units, plus four mission cubes of three units in each slot.
// All values derive from the loop indices, so each run encodes the same graph.
GameData Large() {
  GameData g;
  for (int s = 1; s <= 3; ++s) {
    Slot slot;
    slot.roomName = "Room7";
    slot.playerData = Unit(static_cast<float>(s), EUnitType::Player, 1, 100.0f, std::nullopt);
    for (int r = 0; r < 50; ++r) {
      RoomData room;
      for (int u = 0; u < 100; ++u) {
        // Only units with u % 5 == 4, 20 in each room, carry a string, and it is empty rather than
        // absent; the others hold nullopt.
        room.listUnitData->Add(Unit(static_cast<float>(u) * 0.25f, static_cast<EUnitType>(u % 5), u % 3, 50.0f + static_cast<float>(u),
                                    u % 5 == 4 ? std::optional<std::string>("") : std::nullopt));
      }
      slot.dicRoomData->Add("Room" + std::to_string(r), std::move(room));
    }
    for (int c = 0; c < 4; ++c) {
      MissionCubeData cube;
      cube.cubeMissionLevel = c;
      cube.count = 3;
      cube.unitType = static_cast<int32_t>(EUnitType::MyPlayer);
      cube.orginalType = 2;
      for (int k = 0; k < 3; ++k) cube.listMissionCubeUnitData->Add({20.0f + static_cast<float>(k)});
      slot.dicMissionCubeData->Add("Cube" + std::to_string(c), std::move(cube));
    }
    g.dicSlot->Add("Slot" + std::to_string(s), std::move(slot));
  }
  return g;
}

// The .NET peer in its serving mode: one timed run for each request.
class Peer {
 public:
  explicit Peer(const std::filesystem::path& file) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the parent's ends: holding the write end of its own input, it would
    // never see end of file there.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // argv needs writable character pointers, so these strings must stay alive until posix_spawnp
    // has returned.
    std::string exe = HH_PEER_EXE, path = file.string();
    char mono[] = "mono", serve[] = "serve";
    char* argv[] = {mono, exe.data(), serve, path.data(), nullptr};
    if (posix_spawnp(&pid_, "mono", &actions, nullptr, argv, environ) != 0) throw std::runtime_error("cannot start mono");
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If it kept out[1] open, a read in Time would block
    // forever after the peer's exit instead of meeting end of file.
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Peer() {
    // Closing to_ flushes the buffered request and ends the peer's input, so it has to come before
    // waitpid, which then reaps the child.
    std::fputs("quit\n", to_);
    std::fclose(to_);
    std::fclose(from_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  // Nanoseconds of one run, or a negative number when the peer is gone.
  double Time(const char* what) {
    std::fprintf(to_, "%s\n", what);
    // A stream on a pipe is fully buffered; without the flush the request would stay here while
    // both sides wait for each other.
    std::fflush(to_);
    double ns = -1;
    // %lf skips leading white space, including the newline left from the previous reply. End of
    // file or a reply that is not a number gives -1.
    if (std::fscanf(from_, "%lf", &ns) != 1) return -1;
    return ns;
  }

 private:
  pid_t pid_ = 0;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

// Takes a copy, so the caller's order survives the sort. The list must not be empty; with 15
// rounds the result is element 7, the true middle.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double Nanos(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const GameData graph = Large();
  const std::string bytes = EncodeSave(graph);
  // Only borrows the buffer, so bytes must outlive every decode below.
  const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::cout << "save: " << bytes.size() << " bytes\n";
  const auto file = std::filesystem::temp_directory_path() / ("hammerhold-bench-" + std::to_string(getpid()) + ".dat");
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // the peer is started on it.
  std::ofstream(file, std::ios::binary) << bytes;
  std::vector<double> ourWrite, ourRead, theirWrite, theirRead;
  {
    // The inner scope ends the peer, and waits for its exit, before the file is removed.
    Peer peer(file);
    // Warm-up of both sides, not counted.
    for (int i = 0; i < 3; ++i) {
      peer.Time("write");
      peer.Time("read");
      (void)EncodeSave(graph);
      (void)DecodeGameData(view);
    }
    for (int round = 0; round < kRounds; ++round) {
      theirWrite.push_back(peer.Time("write"));
      // The result dies inside the lambda, so freeing it counts towards our time, here and in the
      // read below.
      ourWrite.push_back(Nanos([&] { std::string out = EncodeSave(graph); }));
      theirRead.push_back(peer.Time("read"));
      ourRead.push_back(Nanos([&] { GameData read = DecodeGameData(view); }));
    }
  }
  std::filesystem::remove(file);
  // One failed run among the counted rounds is enough to give up, since a -1 would distort the
  // medians.
  if (*std::min_element(theirWrite.begin(), theirWrite.end()) < 0 || *std::min_element(theirRead.begin(), theirRead.end()) < 0) {
    std::cerr << "bench_save: the .NET peer did not report its times\n";
    return 1;
  }
  std::printf("ours: write %.0f us, read %.0f us; binaryformatter: write %.0f us, read %.0f us (medians of %d, interleaved)\n",
              Median(ourWrite) / 1e3, Median(ourRead) / 1e3, Median(theirWrite) / 1e3, Median(theirRead) / 1e3, kRounds);
  // Below 1 means ours is faster: 0.25 is a quarter of the peer's time.
  std::printf("ratio: write_vs_binaryformatter %.4f\n", Median(ourWrite) / Median(theirWrite));
  std::printf("ratio: read_vs_binaryformatter %.4f\n", Median(ourRead) / Median(theirRead));
  return 0;
}
