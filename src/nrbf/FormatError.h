#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace nrbf {

// The one failure of reading or writing a stream; the message says where.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace nrbf
