// A float as its shortest decimal text that reads back as the same float ("1.7", "2.2", "0"),
// for log lines. The same text on every platform, including the web build's C++ library, which
// has no floating-point std::to_chars.
#pragma once

#include <string>

namespace hm {

std::string ShortestFloatText(float value);

}  // namespace hm
