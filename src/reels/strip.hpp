// The reel strip, the window table and the spin-in window table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ground/images.hpp"
#include "ground/words.hpp"

namespace plindle {

struct Machine;

// What a cell of the strip shows: the nine symbols and the two S balls.
enum class StripSymbol : std::uint8_t {
  cherry,
  bell,
  rseven,
  bseven,
  pound,
  melon,
  gbar,
  ybar,
  rbar,
  blue_s,
  red_s
};

enum class Row : std::uint8_t { none, top, middle, bottom };

constexpr int kPositions = 16;

// Symbol on the win line at positions 1..16 (index 0 is position 1).
constexpr std::array<StripSymbol, kPositions> kStrip = {
    StripSymbol::bell,   StripSymbol::pound,  StripSymbol::bseven, StripSymbol::ybar,
    StripSymbol::cherry, StripSymbol::melon,  StripSymbol::pound,  StripSymbol::rbar,
    StripSymbol::blue_s, StripSymbol::pound,  StripSymbol::gbar,   StripSymbol::bseven,
    StripSymbol::melon,  StripSymbol::rseven, StripSymbol::red_s,  StripSymbol::cherry,
};

struct ReelWindow {
  Image picture;
  StripSymbol top, middle, bottom;
  Word line_symbol;    // "" where an S ball stands on the line
  Word streak_colour;  // colour of an S ball anywhere in the window, or ""
  Row s_ball_row;
};

// What a reel standing at position p shows (index p - 1).
// clang-format off
constexpr std::array<ReelWindow, kPositions> kWindows = {{
    {Image::cbp, StripSymbol::cherry, StripSymbol::bell,   StripSymbol::pound,  Word::bell,   Word::unset, Row::none},
    {Image::bps, StripSymbol::bell,   StripSymbol::pound,  StripSymbol::bseven, Word::pound,  Word::unset, Row::none},
    {Image::psb, StripSymbol::pound,  StripSymbol::bseven, StripSymbol::ybar,   Word::bseven, Word::unset, Row::none},
    {Image::sbc, StripSymbol::bseven, StripSymbol::ybar,   StripSymbol::cherry, Word::ybar,   Word::unset, Row::none},
    {Image::bcm, StripSymbol::ybar,   StripSymbol::cherry, StripSymbol::melon,  Word::cherry, Word::unset, Row::none},
    {Image::cmp, StripSymbol::cherry, StripSymbol::melon,  StripSymbol::pound,  Word::melon,  Word::unset, Row::none},
    {Image::mps, StripSymbol::melon,  StripSymbol::pound,  StripSymbol::rbar,   Word::pound,  Word::unset, Row::none},
    {Image::psc, StripSymbol::pound,  StripSymbol::rbar,   StripSymbol::blue_s, Word::rbar,   Word::blue,  Row::bottom},
    {Image::scp, StripSymbol::rbar,   StripSymbol::blue_s, StripSymbol::pound,  Word::unset,  Word::blue,  Row::middle},
    {Image::cpb, StripSymbol::blue_s, StripSymbol::pound,  StripSymbol::gbar,   Word::pound,  Word::blue,  Row::top},
    {Image::pbs, StripSymbol::pound,  StripSymbol::gbar,   StripSymbol::bseven, Word::gbar,   Word::unset, Row::none},
    {Image::bsm, StripSymbol::gbar,   StripSymbol::bseven, StripSymbol::melon,  Word::bseven, Word::unset, Row::none},
    {Image::sms, StripSymbol::bseven, StripSymbol::melon,  StripSymbol::rseven, Word::melon,  Word::unset, Row::none},
    {Image::msp, StripSymbol::melon,  StripSymbol::rseven, StripSymbol::red_s,  Word::rseven, Word::red,   Row::bottom},
    {Image::spc, StripSymbol::rseven, StripSymbol::red_s,  StripSymbol::cherry, Word::unset,  Word::red,   Row::middle},
    {Image::pcb, StripSymbol::red_s,  StripSymbol::cherry, StripSymbol::bell,   Word::cherry, Word::red,   Row::top},
}};
// clang-format on

// The window for a position already brought into 1..16.
constexpr const ReelWindow& window_at(int p) {
  return kWindows[static_cast<std::size_t>(p - 1)];
}

// Brings any stored position into 1..16 by going round the strip (0 is 16,
// 17 is 1, -1 is 15), so that no table is ever indexed outside its rows.
constexpr int wrap_position(int p) {
  return ((p - 1) % kPositions + kPositions) % kPositions + 1;
}

struct SpinInWindow {
  Word line_symbol;
  Image picture;
  int position;
};

// The window that shows a given symbol on the win line after a spin-in.
constexpr std::array<SpinInWindow, 9> kSpinInWindows = {{
    {Word::cherry, Image::bcm, 5},
    {Word::bell, Image::cbp, 1},
    {Word::rseven, Image::msp, 14},
    {Word::bseven, Image::bsm, 12},
    {Word::pound, Image::cpb, 10},
    {Word::melon, Image::sms, 13},
    {Word::gbar, Image::pbs, 11},
    {Word::ybar, Image::sbc, 4},
    {Word::rbar, Image::psc, 8},
}};

// The spin-in picture for a line symbol; nothing for "" or any other word.
std::optional<Image> spin_in_picture(Word line_symbol);

// Shows the window of position p in reel k's slot, sets its line symbol and,
// where the window shows an S ball, its streak square. The position field is
// the caller's to set.
void show_reel_position(Machine& m, int k, int p);

}  // namespace plindle
