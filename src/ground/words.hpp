// The machine's vocabulary: every word a word field can hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindle {

// One enumeration for all word fields, its members the literal words. `unset`
// is the empty word "" and equals only itself. Words met outside play (in a
// machine file or a script) that are none of these get numbers after
// `kFixedCount` from the machine's WordTable: they compare equal only to
// themselves, so they behave as "not the member tested for".
enum class Word : std::uint16_t {
  unset,
  yes,
  no,
  true_,
  false_,
  on,
  off,
  red,
  blue,
  mixed,
  jackpot,
  winstreak,
  cherry,
  bell,
  rseven,
  bseven,
  pound,
  melon,
  gbar,
  ybar,
  rbar,
  kFixedCount
};

// Text of a fixed word ("" for unset and for words outside the fixed set).
std::string_view fixed_word_text(Word w);

class WordTable {
 public:
  // The word with this text, adding it when it is not one of the vocabulary.
  Word intern(std::string_view text);
  std::string_view text(Word w) const;

 private:
  std::vector<std::string> extra_;
};

}  // namespace plindle
