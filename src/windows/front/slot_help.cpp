// Keys and tooltips of the machine's front.
#include "windows/front/slot_help.hpp"

#include <QKeySequence>

#include "payouts/pay_table.hpp"
#include "platform/format.hpp"
#include "windows/front/key_map.hpp"

namespace plindle {

namespace {

// Adds the button's key in brackets when key_name finds one. Under the defaults, "Start a game"
// becomes "Start a game (Space)". A slot with no key keeps its text unchanged.
QString with_key(const QString& text, SlotId slot) {
  QString key = key_name(slot);
  return key.isEmpty() ? text : text + " (" + key + ")";
}

}  // namespace

// Reads current_keys() at each call, so a map installed later by use_keys applies to the next key
// pressed.
std::optional<SlotId> slot_for_key(int key) {
  return current_keys().slot_for_key(key);
}

QString key_name(SlotId slot) {
  // Walks key_commands() in order and uses the same index i into the current KeyMap. That relies
  // on the map holding one key for each key command, in the same order.
  const auto& commands = key_commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].button != slot) continue;
    const QKeySequence& key = current_keys().key(i);
    // An empty sequence means this command has no key, so the loop goes on to any other command
    // that presses the same button.
    if (!key.isEmpty()) return key.toString(QKeySequence::NativeText);
  }
  // Enter presses Start whatever key it has.
  if (slot == SlotId::start) return "Enter";
  return {};
}

QString display_tooltip() {
  return "Your bank (left) and your credits (right); messages of the machine between games";
}

// Tries the slot kinds in turn (ladder lamps, streak grid, reels and holds, then single slots) and
// returns at the first match. A slot that matches none of them gets an empty string.
QString slot_tooltip(SlotId slot) {
  for (int k = 1; k <= static_cast<int>(kLampLines.size()); ++k) {
    if (slot != cash_slot(k)) continue;
    const PayLine& line = line_of_lamp(k);
    // As the ladder prints it: £1, £1.60.
    const Number text = money(line.prize);
    QString prize =
        QString::fromUtf8(text.view().data(), static_cast<qsizetype>(text.view().size()));
    // Drops a whole-pound prize's pence: "£1.00" becomes "£1", while "£1.60" stays as it is.
    if (prize.endsWith(".00")) prize.chop(3);
    return prize + (line.prize == kJackpot ? " jackpot" : "") + " lamp: lights for " +
           QString::fromUtf8(line.label) + " on the win line";
  }
  for (int k = 1; k <= 9; ++k)
    if (slot == grid_slot(k))
      return "Streak grid: S balls on the win line light its lamps; three in a line start a "
             "streak";
  // Reels and holds share this loop, but only the hold buttons get a key added.
  for (int k = 1; k <= 3; ++k) {
    if (slot == reel_slot(k)) return QString("Reel %1: the middle row is the win line").arg(k);
    if (slot == hold_slot(k))
      return with_key(
          QString("Hold reel %1 for the next game, or nudge it when nudges are won").arg(k), slot);
  }
  switch (slot) {
    case SlotId::start: return with_key("Start a game", slot);
    case SlotId::Picture1: return with_key("Turn £1 of your bank into four credits", slot);
    case SlotId::cancelbutton: return with_key("Cancel the holds", slot);
    case SlotId::stopper:
      return with_key("Streak: stops the nudge selector, and answers a repeat chance", slot);
    case SlotId::nudgepanel: return "Nudges won: play them with the hold buttons";
    case SlotId::nudgenow: return "Lights while nudges are yours to play";
    case SlotId::image3: return "The pay table: the winning lines and their prizes";
    case SlotId::Label1: return "What a streak pays, by the colour of its S balls";
    default: return {};
  }
}

}  // namespace plindle
