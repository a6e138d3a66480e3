// A player of ours for the simulator: answers whatever the machine asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plindle {

struct Machine;

enum class Strategy {
  basic,  // holds pairs, follows the advice, nudges onto wins and streak squares
  none,   // never holds, nudges reel 1, stops selectors at once
};

std::optional<Strategy> strategy_by_name(std::string_view name);
std::string_view strategy_name(Strategy s);

class Player {
 public:
  explicit Player(Strategy s) : strategy_(s) {}

  // What the player does now, if anything. Nothing while credits come in
  // from the bank: the simulator passes those ticks in bulk on that ground.
  enum class Act {
    nothing,
    start_game,  // pressed Start for a new game (paid or spin-in)
    other,       // any other press
    broke,       // no money left, and the player leaves rather than press New
  };
  Act act(Machine& m);

  // True when the machine waits for Start to begin a new game.
  static bool ready_for_game(const Machine& m);
  // False when act could do nothing now: Start is dark, no nudges are left,
  // no repeat is offered and credits remain. Cheap, for every tick.
  static bool may_act(const Machine& m);

  std::uint64_t new_games = 0;     // New pressed with no money left
  bool leaves_when_broke = false;  // a player of a session

 private:
  void hold(Machine& m);
  int reel_to_nudge(const Machine& m) const;

  Strategy strategy_;
  bool offer_answered_ = false;
};

}  // namespace plindle
