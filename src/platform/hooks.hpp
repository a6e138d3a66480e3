// What the engine asks of its front end: sound, message boxes. The engine
// calls these and never draws or plays anything itself.
#pragma once

#include <string_view>

namespace plindle {

enum class Cue : unsigned char;

class CueSink {
 public:
  virtual ~CueSink() = default;
  // Plays a cue at once, cutting off the one playing. Never fails.
  virtual void play(Cue cue) = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A warning with an exclamation icon and one OK button.
  virtual void warning(std::string_view text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool question(std::string_view text, std::string_view title) = 0;
  // A plain message with an OK button.
  virtual void message(std::string_view text) = 0;
};

}  // namespace plindle
