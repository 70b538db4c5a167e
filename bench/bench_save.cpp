// Writing and reading a large save (3 slots, 50 rooms each, 100 units a room):
// ours against BinaryFormatter on Mono, on the same graph in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/data/EUnitType.h"
#include "game/data/SaveFormat.h"
#include "../tests/support/SaveSamples.h"

namespace {

using namespace hammerhold;
using samples::Unit;

GameData Large() {
  GameData g;
  for (int s = 1; s <= 3; ++s) {
    Slot slot;
    slot.roomName = "Room7";
    slot.playerData = Unit(static_cast<float>(s), EUnitType::Player, 1, 100.0f, std::nullopt);
    for (int r = 0; r < 50; ++r) {
      RoomData room;
      for (int u = 0; u < 100; ++u) {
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

const GameData& Graph() {
  static const GameData g = Large();
  return g;
}
const std::string& Bytes() {
  static const std::string b = EncodeSave(Graph());
  return b;
}

void BM_WriteSave(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSave(Graph()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes().size()));
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);

void BM_ReadSave(benchmark::State& state) {
  const std::string& b = Bytes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeGameData({reinterpret_cast<const uint8_t*>(b.data()), b.size()}));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.size()));
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's time per iteration in nanoseconds.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e3;  // microseconds
    ConsoleReporter::ReportRuns(runs);
  }
};

std::map<std::string, double> BinaryFormatter(const std::string& bytes) {
  const auto file = std::filesystem::temp_directory_path() / ("hammerhold-bench-" + std::to_string(getpid()) + ".dat");
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string command = "mono '" HH_PEER_EXE "' bench '" + file.string() + "' 20";
  std::map<std::string, double> result;
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, p)) {
      std::istringstream in(line);
      std::string key;
      double value;
      if (in >> key >> value) result[key] = value;
    }
    pclose(p);
  }
  std::filesystem::remove(file);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  std::cout << "save: " << Bytes().size() << " bytes\n";
  Collector ours;
  benchmark::RunSpecifiedBenchmarks(&ours);
  const auto theirs = BinaryFormatter(Bytes());
  if (!theirs.contains("write_ns") || !theirs.contains("read_ns")) {
    std::cerr << "bench_save: the .NET peer did not report its times\n";
    return 1;
  }
  std::printf("binaryformatter: write %.0f us, read %.0f us\n", theirs.at("write_ns") / 1e3, theirs.at("read_ns") / 1e3);
  std::printf("ratio: write_vs_binaryformatter %.4f\n", ours.ns["BM_WriteSave"] / theirs.at("write_ns"));
  std::printf("ratio: read_vs_binaryformatter %.4f\n", ours.ns["BM_ReadSave"] / theirs.at("read_ns"));
  return 0;
}
