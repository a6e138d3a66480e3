// Word names and the table of words met outside play.
#include "ground/words.hpp"

#include <array>

namespace plindle {

namespace {
// Listed in the order Word declares its members, so a fixed word's number indexes its text here.
constexpr std::array<std::string_view, static_cast<std::size_t>(Word::kFixedCount)> kNames = {
    "",       "yes",    "no",    "true",    "false",     "on",     "off",
    "red",    "blue",   "mixed", "jackpot", "winstreak", "cherry", "bell",
    "rseven", "bseven", "pound", "melon",   "gbar",      "ybar",   "rbar",
};
}  // namespace

std::string_view fixed_word_text(Word w) {
  auto i = static_cast<std::size_t>(w);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

// The fixed words are searched first, then the words added so far; only text not yet seen is
// appended, so the same text always gets the same Word. With 21 fixed words the first new text
// becomes 21 and the next 22.
Word WordTable::intern(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<Word>(i);
  for (std::size_t i = 0; i < extra_.size(); ++i)
    if (extra_[i] == text) return static_cast<Word>(kNames.size() + i);
  extra_.emplace_back(text);
  return static_cast<Word>(kNames.size() + extra_.size() - 1);
}

// Numbers past the last added word give an empty view.
std::string_view WordTable::text(Word w) const {
  auto i = static_cast<std::size_t>(w);
  if (i < kNames.size()) return kNames[i];
  i -= kNames.size();
  return i < extra_.size() ? std::string_view(extra_[i]) : std::string_view{};
}

}  // namespace plindle
