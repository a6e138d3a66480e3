// The script console's help: its commands, names and output, from the
// machine's own tables.
#include <string>
#include <string_view>
#include <vector>

#include "app/script.hpp"
#include "ground/fields.hpp"
#include "ground/slots.hpp"
#include "ground/timers.hpp"
#include "machine/front_end.hpp"

namespace plindle {

namespace {

// Names after an indent, wrapped at 79 columns.
std::string wrapped(std::string_view indent, const std::vector<std::string_view>& names) {
  // The text starts with the indent itself, and line_start_pad is the same width in spaces, so
  // every wrapped line lines its names up under the first name.
  std::string out(indent), line_start_pad(indent.size(), ' ');
  std::size_t column = indent.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name wraps when it, plus the space before it, would pass column 79. For example, with
    // column at 75 and a five-letter name, 75 + 1 + 5 = 81, so a new line starts. The first name
    // never wraps, so the list always begins on the indent's line.
    if (i > 0 && column + 1 + names[i].size() > 79) {
      out += "\n" + line_start_pad;
      column = indent.size();
    } else if (i > 0) {
      out += ' ';
      ++column;
    }
    // A name longer than the room left is still written whole, so a line can pass 79 columns when
    // a single name is that long.
    out += names[i];
    column += names[i].size();
  }
  // An empty list still gives the indent and a line end.
  return out + "\n";
}

}  // namespace

std::string script_help() {
  std::vector<std::string_view> whole, decimal, word, menu, slots, timers, boxes;
  // Fields are sorted by the index of their member's alternative: index 0 is listed as whole
  // numbers, 1 as decimals and any other as words. Reordering the alternatives of
  // FieldInfo::member changes which heading a field appears under.
  for (const FieldInfo& f : all_fields())
    (f.member.index() == 0 ? whole : f.member.index() == 1 ? decimal : word).push_back(f.name);
  // Each list casts every index below its count to the id type, so names appear in table order and
  // new table entries show up here without edits.
  for (std::size_t i = 0; i < kMenuCount; ++i)
    menu.push_back(menu_item(static_cast<MenuId>(i)).name);
  for (std::size_t i = 0; i < kSlotCount; ++i) slots.push_back(slot_name(static_cast<SlotId>(i)));
  for (std::size_t i = 0; i < kTimerCount; ++i)
    timers.push_back(timer_info(static_cast<TimerId>(i)).name);
  for (std::size_t i = 0; i < kStatsBoxCount; ++i)
    boxes.push_back(stats_box_name(static_cast<StatsBox>(i)));

  // The limits written in this text (65536 bytes, 86400000 ms, the settle default of 120000) are
  // typed out, not taken from kLongestScriptLine, kLongestWaitMs or the value in Console::settle.
  // They have to be changed together with those.
  std::string h =
      "usage: plindle-cli script [--seed N] [--data-dir DIR] [FILE|-]\n"
      "\n"
      "Runs the machine without a window, in virtual time, from the commands of\n"
      "FILE (or of standard input, also for -). It starts as the window does,\n"
      "reading game.dat from the data folder.\n"
      "  --seed N        every draw, and the time of day used for reseeding, the\n"
      "                  same on every run (without it: drawn afresh, local time)\n"
      "  --data-dir DIR  the folder of game.dat (default: $XDG_DATA_HOME/plindle;\n"
      "                  a build's own folder when it can be written)\n"
      "Only click exgam and click close write game.dat. The data folder is held\n"
      "while the script runs: a folder another program holds, or one that cannot be\n"
      "made or locked, is an error before any command runs. Exit status: 0 when\n"
      "every command ran; 1 when a command cannot be run (\"line N: reason\" on\n"
      "standard error, and nothing after it runs), when the script cannot be read,\n"
      "when the save at the end failed, when the data folder cannot be used, or\n"
      "when the output cannot be written; 2 for a bad command line.\n"
      "\n"
      "One command a line; a line ends at LF, CR LF or CR, and is at most 65536\n"
      "bytes. Words are separated by spaces; a word with spaces, or an empty one,\n"
      "is written in double quotes (\"\"). A # that begins a word starts a comment to\n"
      "the end of the line, at its start or after a command; a # inside double\n"
      "quotes is part of the word.\n"
      "\n"
      "Commands:\n"
      "  click NAME       a click on a button or a menu item (below); a disabled\n"
      "                   button ignores it. click exgam (Exit) and click close (the\n"
      "                   close box) save game.dat and end the script.\n"
      "  wait MS          advance virtual time by MS milliseconds, running every tick\n"
      "                   that falls due, including those due at the end\n"
      "  settle [MS]      advance until no timer runs but the lamps' (butflash) and\n"
      "                   the Statistics window's, at most MS (default 120000); if\n"
      "                   that is reached, print \"settle: timed out\"\n"
      "  set FIELD VALUE  set a field of the machine (below)\n"
      "  rnd V1 V2 ...    the next draws of Rnd return these values (0 <= V < 1)\n"
      "  answer yes|no    the button pressed in the next Yes/No question (else No)\n"
      "  print ITEM ...   one line per item: ITEM=VALUE (below)\n"
      "MS is a whole number of milliseconds, at most 86400000 (a virtual day).\n"
      "\n"
      "Names to click:\n"
      "  buttons:        start hold1 hold2 hold3 cancelbutton stopper Picture1 (Coins)\n";
  h += wrapped("  menu items:     ", menu);
  // The Statistics button names come from kStatsButtonNames, the table that click and print match
  // against. Entry 0 is labelled Reset and entry 1 Return.
  h += "  Statistics:     " + std::string(kStatsButtonNames[0]) + " (Reset) " +
       std::string(kStatsButtonNames[1]) + " (Return)\n";
  h += "  the window:     close (the close box)\n"
       "\n"
       "Fields that set and print know:\n";
  h += wrapped("  whole numbers:  ", whole);
  h += wrapped("  decimals:       ", decimal);
  h += wrapped("  words:          ", word);
  h += "\n"
       "What print shows:\n"
       "  a field         its value: 19, 0.25, -0.2 (the shortest form that reads back\n"
       "                  the same), a word (control characters written as \\xNN),\n"
       "                  or \"\" for the empty word\n"
       "  display         the display text in double quotes, leading spaces kept\n"
       "  colour          the display colour as a decimal number\n"
       "  a slot          its image and enabled or disabled: start=startpicdark enabled\n";
  // The slot, timer and box lists are indented 18 columns, the column where the descriptions above
  // them begin.
  h += wrapped("                  ", slots);
  h += "  a timer         on or off\n";
  h += wrapped("                  ", timers);
  h += "  a menu item     checked or unchecked\n"
       "  cues            the cue files played since the last print cues\n"
       "  messages        the texts of the message boxes shown since the last print\n"
       "                  messages, each in double quotes\n"
       "  a Statistics    its text in double quotes, as the last refresh wrote it\n"
       "  window box\n";
  h += wrapped("                  ", boxes);
  // The example is itself a script. Every name in its print line has to stay a name that print
  // knows, or running the example stops with "unknown name".
  h += "  time            virtual milliseconds since start-up\n"
       "\n"
       "Example: a losing paid game, its reels forced to 5, 6 and 7, no hold offer\n"
       "(0.5 draws 4 of 6) and no nudges (0.75 draws 2 of 2):\n"
       "  rnd 0.25 0.3125 0.375 0.5 0.75\n"
       "  click start\n"
       "  settle\n"
       "  print credits reel1_pos line_symbol1 line_symbol2 line_symbol3 display\n";
  // The help is built afresh on each call. Nothing here is cached.
  return h;
}

}  // namespace plindle
