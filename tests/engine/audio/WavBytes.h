/*
 * Writes a 44-byte header followed by the raw samples, with Put laying out each number and Int16s
 * and Floats turning sample values into the bytes that Wav takes.
 */
#pragma once
// Builds WAV files in memory for the decoding tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

// Little-endian, lowest byte first, as WAV requires: 22050 in two bytes becomes 0x22, 0x56.
inline void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// format 1 = PCM, 3 = IEEE float; `data` is the raw sample bytes.
inline std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  out.reserve(44 + data.size());
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header plus the
  // data.
  Put(out, static_cast<uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  Put(out, 16, 4);
  Put(out, format, 2);
  Put(out, channels, 2);
  Put(out, rate, 4);
  Put(out, rate * channels * bits / 8, 4);
  Put(out, channels * bits / 8, 2);
  Put(out, bits, 2);
  tag("data");
  Put(out, static_cast<uint32_t>(data.size()), 4);
  for (uint8_t b : data) out.push_back(b);
  return out;
}

inline std::vector<uint8_t> Int16s(const std::vector<int16_t>& v) {
  std::vector<uint8_t> out;
  // The cast keeps the bit pattern, so -32768 is written as 0x00, 0x80.
  for (int16_t s : v) Put(out, static_cast<uint16_t>(s), 2);
  return out;
}

inline std::vector<uint8_t> Floats(const std::vector<float>& v) {
  std::vector<uint8_t> out;
  for (float f : v) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put(out, bits, 4);
  }
  return out;
}

}  // namespace audiotest
