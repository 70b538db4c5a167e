#pragma once
#include <string>
#include <string_view>

#include "game/data/SaveFormat.h"

namespace hammerhold {

// The JSON form of a save or ads file: the root's "$type" first, then its
// fields in declaration order; maps as objects in enumeration order, lists as
// arrays, none as null, floats as the shortest decimal that reads back as the
// same 32-bit float ("NaN", "Infinity", "-Infinity" as strings).
std::string SaveToJson(const SaveRoot& root);

// The records the JSON describes, their maps and lists filled in order as the
// game would fill them. Throws std::invalid_argument naming the place.
SaveRoot SaveFromJson(std::string_view json);

}  // namespace hammerhold
