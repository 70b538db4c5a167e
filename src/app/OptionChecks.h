#pragma once
#include <CLI/CLI.hpp>

// Checks of command-line values that CLI11 would let through: an empty text
// (which would quietly mean the default), and a number that is not finite or
// out of its range (NaN passes every comparison).
CLI::Validator NonEmpty();
CLI::Validator NumberFromTo(double min, double max);
