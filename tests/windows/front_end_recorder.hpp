// What the machine asks of a window test's front end, kept in place of
// message boxes, sounds and side windows: the texts it shows, the cues it
// plays, the last question and the answer it gets (No unless a test says Yes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/front_end.hpp"

namespace plindle {

class FrontEndRecorder : public Dialogs, public CueSink, public Shell {
 public:
  void warning(std::string_view text) override { messages.emplace_back(text); }
  bool question(std::string_view text, std::string_view title) override {
    messages.emplace_back(text);
    asked = std::string(title) + ": " + std::string(text);
    return yes;
  }
  void message(std::string_view text) override { messages.emplace_back(text); }
  void play(Cue cue) override { cues.push_back(cue); }
  void open_statistics() override { statistics = true; }

  std::vector<std::string> messages;
  std::vector<Cue> cues;
  std::string asked;
  bool yes = false;
  bool statistics = false;
};

}  // namespace plindle
