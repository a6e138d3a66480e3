// Readable names for table-driven test cases, the same from build to build,
// so that `ctest -R` and `--rerun-failed` can find them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ground/words.hpp"

namespace plindle::test {

// One part of a case name.
struct NamePart {
  std::string text;
  NamePart(std::string_view s) : text(s.empty() ? "none" : std::string(s)) {}
  NamePart(const char* s) : NamePart(std::string_view(s)) {}
  NamePart(Word w) : NamePart(fixed_word_text(w)) {}
  NamePart(int v) : text(std::to_string(v)) {}
  NamePart(double v) {
    if (std::isnan(v)) {
      text = "nan";
      return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    text = buf;
  }
  NamePart(float v) : NamePart(static_cast<double>(v)) {}
};

// The parts joined by underscores; anything but letters and digits becomes
// "_" and a minus sign "minus", as test names allow.
inline std::string case_name(std::initializer_list<NamePart> parts) {
  std::string name;
  for (const NamePart& p : parts) {
    if (!name.empty()) name += '_';
    for (char c : p.text) {
      if (std::isalnum(static_cast<unsigned char>(c)))
        name += c;
      else if (c == '-')
        name += "minus";
      else
        name += '_';
    }
  }
  return name;
}

}  // namespace plindle::test
