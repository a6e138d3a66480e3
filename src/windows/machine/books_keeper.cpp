// Keeping the books on disk through a session.
#include "windows/machine/books_keeper.hpp"

#include "ground/machine.hpp"
#include "machine/saved_file.hpp"

namespace plindle {

BooksKeeper::BooksKeeper(Machine& m) : m_(m), saved_(saved_values(m)) {}

bool BooksKeeper::at_rest(const Machine& m) {
  return !m.ended && !m.in_event() && !m.play_running() && !m.game_running();
}

bool BooksKeeper::save(std::string text, std::string& error) {
  tried_ = text;
  failing_ = !m_.file->write(m_, error);
  if (!failing_) saved_ = std::move(text);
  return !failing_;
}

bool BooksKeeper::look(std::string& error) {
  if (!m_.file || !at_rest(m_)) return true;
  std::string text = saved_values(m_);
  // A save that failed is tried again when the books move on, not at every tick.
  if (text == saved_ || (failing_ && text == tried_)) return true;
  return save(std::move(text), error);
}

bool BooksKeeper::end_session(std::string& error) {
  if (!m_.file) return true;
  if (!at_rest(m_)) return !failing_;
  std::string text = saved_values(m_);
  if (text == saved_) return true;
  return save(std::move(text), error);  // one last try, even after a failure
}

}  // namespace plindle
