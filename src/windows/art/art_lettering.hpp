// The lettering of the glass: its styles, each set up once and used by name, and the legends
// of lamps and caps, which follow their colour and state.
#pragma once

#include <QColor>
#include <QString>

#include "windows/art/art_paint.hpp"

namespace plindle::art {

// The styles, each written once in the table of art_lettering.cpp.
enum class Letters {
  jackpot_prize_rim,   // £25 on the jackpot lamp: the wide dark rim round its letters
  jackpot_prize_lit,   // £25 in red, lit
  jackpot_prize_dark,  // and dark
  jackpot_word_lit,    // JACKPOT in gold, lit
  jackpot_word_dark,   // and dark
  nudge_heading,       // NUDGES over the nudge panel
  nudge_caption,       // the panel's two lines under its lamps
  display_caption,     // BANK and CREDITS under the display
  plaque_gold,         // the plaques under the logo's bells
  plaque_hot,          // the plaque whose lights are changed
  pay_prize,           // the prizes of the pay-table strip
  statistics_heading,  // "Statistics" over the Statistics window
  splash_subtitle,     // THREE REEL FRUIT MACHINE on the splash banner
};

// A style's lettering. A style with a gradient runs it down the letters from `top` to `bottom`
// in the coordinates of the piece; a flat style ignores them.
Lettering lettering(Letters style, double top = 0, double bottom = 0);

// A lamp's legend: white with a dark outline when lit, the lamp's colour dimmed when dark.
Lettering lamp_lettering(const QColor& c, bool lit, double size);
// A button cap's legend: black on light caps and white on dark caps when lit, the cap's colour
// dimmed when dark.
Lettering cap_lettering(const QColor& c, bool dark_legend, bool lit, double size);

// A prize as the glass letters it: £1, £1.60.
QString prize_text(float prize);

}  // namespace plindle::art
