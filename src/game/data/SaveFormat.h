#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "game/data/AdsData.h"
#include "game/data/GameData.h"

namespace hammerhold {

// The two roots a file of ours can hold.
using SaveRoot = std::variant<GameData, AdsData>;

// One MS-NRBF stream with the record as its root.
std::string EncodeSave(const GameData& gameData);
std::string EncodeSave(const AdsData& adsData);

// Reads one stream of the save types only; throws nrbf::FormatError saying
// where it failed. Bytes after the end record are ignored.
SaveRoot DecodeSave(std::span<const uint8_t> bytes);
GameData DecodeGameData(std::span<const uint8_t> bytes);
AdsData DecodeAdsData(std::span<const uint8_t> bytes);

}  // namespace hammerhold
