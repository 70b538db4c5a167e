#pragma once
#include <optional>
#include <string>
#include <string_view>

// Reading the words of the command line and of scenarios, and repeating
// them in messages.

// The whole text as a finite number, or nothing ("1e999", "nan", "5x").
std::optional<double> FiniteNumber(std::string_view text);

// A number as a person writes it: 3600, 0.5, -10000.
std::string NumberText(double value);

// Text as a message repeats it: whole when short, else its first `shown`
// bytes (never half a UTF-8 letter) and how long it was. An input may hold a
// word of any length, and a message should not repeat it all.
std::string Shortened(std::string_view text, size_t shown);
