// The Keys dialog's rows, a new key caught and a key already taken refused.
#include "windows/screens/keys_dialog.hpp"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace plindle {

namespace {

// NativeText gives the platform's own spelling of the key, used in the Key column and in refusals;
// an empty sequence gives an empty string, so a cleared row shows blank.
QString name_of(const QKeySequence& key) {
  return key.toString(QKeySequence::NativeText);
}

// Keys that only say which key comes next.
bool modifier_only(int key) {
  // eventFilter swallows these, so holding Ctrl waits for the key that follows instead of being
  // taken as the key.
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_unknown: return true;
    default: return false;
  }
}

// Keys that move between the rows and out of the table, unless a row waits for a key.
bool moves(int key) {
  // Outside a wait these pass on to the table and the dialog; while a row waits they are caught,
  // Escape then cancelling the wait.
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

}  // namespace

// keys_ is a working copy: Clear, Restore Defaults and new keys change only it, so Cancel loses
// them all.
KeysDialog::KeysDialog(const KeyMap& keys, std::vector<Taken> taken, QWidget* parent)
    : QDialog(parent), keys_(keys), taken_(std::move(taken)) {
  setObjectName("keysDialog");
  setWindowTitle("Keys");
  // What the keyboard says; Qt names it Return.
  const QString enter = "Enter";

  auto* hint = new QLabel(
      "Select a row and press the key you want for it. To give a row Up, Down, Home, End or "
      "Page Up/Down, press " +
          enter + " on it or double-click it first.",
      this);
  hint->setWordWrap(true);

  const auto& commands = key_commands();
  // One row per entry of key_commands(), in its order; a row's index is also its index into the
  // KeyMap for key(), set() and holder().
  table_ = new QTableWidget(static_cast<int>(commands.size()), 2, this);
  table_->setObjectName("keysTable");
  table_->setHorizontalHeaderLabels({"Button or command", "Key"});
  table_->verticalHeader()->hide();
  // Rows as close as a menu's, so that most of the list shows at once.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // No cell editing: keys are caught by the event filter, not typed into the cell.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table rather than stepping between its cells.
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  for (int r = 0; r < table_->rowCount(); ++r) {
    const KeyCommand& c = commands[static_cast<std::size_t>(r)];
    auto* label = new QTableWidgetItem(c.label);
    if (c.button == SlotId::start) label->setToolTip(enter + " always presses Start as well.");
    table_->setItem(r, 0, label);
    table_->setItem(r, 1, new QTableWidgetItem);
  }
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
  table_->setColumnWidth(1, 120);
  // The filter sees the table's key events before the table does.
  table_->installEventFilter(this);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { wait_for_key(true); });
  // Any change of row ends a wait, so only the selected row can be waiting.
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { wait_for_key(false); });

  auto* note = new QLabel(enter + " always presses Start as well.", this);

  clear_ = new QPushButton("C&lear Key", this);
  clear_->setObjectName("keysClear");
  connect(clear_, &QPushButton::clicked, this, [this] {
    // Without a selected row Clear does nothing; an empty sequence leaves the row with no key.
    if (row() < 0) return;
    keys_.set(static_cast<std::size_t>(row()), {});
    show_keys();
  });
  auto* box = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
  defaults_ = box->button(QDialogButtonBox::RestoreDefaults);
  defaults_->setObjectName("keysRestoreDefaults");
  connect(defaults_, &QPushButton::clicked, this, [this] {
    // A default-constructed KeyMap is the defaults; only the working copy changes.
    keys_ = KeyMap();
    show_keys();
  });
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Enter belongs to the table: it never closes the dialog.
  for (QAbstractButton* b : box->buttons())
    if (auto* p = qobject_cast<QPushButton*>(b)) p->setAutoDefault(false);
  clear_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clear_);
  buttons->addWidget(box, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  layout->addWidget(table_, 1);
  layout->addWidget(note);
  layout->addLayout(buttons);

  show_keys();
  table_->selectRow(0);
  table_->setFocus();
  // Every row in view where the screen is tall enough.
  const QScreen* on = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Height is 740, or 60 short of the screen's available height when that is less: a 720 pixel
  // area gives 660; with no screen, 740.
  resize(460, on ? std::min(740, on->availableGeometry().height() - 60) : 740);
}

QMessageBox* KeysDialog::refusal() const {
  return refusal_.data();
}

int KeysDialog::row() const {
  const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
  // Selection is one whole row, so the first range's top row is the selected row; -1 when none is.
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void KeysDialog::show_keys() {
  for (int r = 0; r < table_->rowCount(); ++r)
    table_->item(r, 1)->setText(name_of(keys_.key(static_cast<std::size_t>(r))));
  // The prompt overwrites the waiting row's key after the loop has refilled every row.
  if (waiting_ && row() >= 0) table_->item(row(), 1)->setText("Press a key...");
}

void KeysDialog::wait_for_key(bool waiting) {
  // A wait needs a selected row; false from any caller also clears the prompt.
  waiting_ = waiting && row() >= 0;
  show_keys();
}

bool KeysDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != table_) return QDialog::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  // Leaving the table, to a button or the refusal box, ends a wait.
  if (type == QEvent::FocusOut) {
    wait_for_key(false);
  } else if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning false lets the table and the dialog have movement keys, and every key when no row
    // is selected.
    if (row() < 0 || (!waiting_ && moves(key->key()))) return false;
    // The key is the row's, not a shortcut's of the dialog (Alt+L, Alt+R).
    event->accept();
    // Accepting ShortcutOverride keeps a dialog shortcut from firing, so the same key comes back
    // here as a KeyPress.
    if (type == QEvent::ShortcutOverride) return true;
    // A modifier on its own, or a held key's repeats, change nothing.
    if (modifier_only(key->key()) || key->isAutoRepeat()) return true;
    if (waiting_ && key->key() == Qt::Key_Escape) {
      wait_for_key(false);
    } else if (!waiting_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
               key->modifiers() == Qt::NoModifier) {
      wait_for_key(true);
    } else {
      offer(key);
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void KeysDialog::offer(const QKeyEvent* event) {
  const std::size_t r = static_cast<std::size_t>(row());
  const KeyCommand& command = key_commands()[r];
  // Rows with a button drop Shift: Shift+A offers A; Ctrl, Alt and Meta are kept for every row,
  // and key_alone then refuses them on a button's row.
  const auto modifiers =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                            (command.button ? Qt::NoModifier : Qt::ShiftModifier));
  const QKeySequence key(QKeyCombination(modifiers, Qt::Key(event->key())));
  // The wait ends before any check, so after a refusal the row needs Enter or a double-click
  // again.
  wait_for_key(false);
  if (command.button && !key_alone(key)) {
    refuse("A button's key is a key alone: Ctrl, Alt and Meta go with menu commands.");
    return;
  }
  // Checks run in this order and the first that fails gives the message: a button's key alone,
  // fixed uses, the caller's taken keys, another row's key.
  if (QString why = fixed_use(key); !why.isEmpty()) {
    refuse(why);
    return;
  }
  for (const Taken& t : taken_)
    if (t.key == key) {
      refuse(t.why);
      return;
    }
  // A key this same row already has is set again without a refusal.
  if (auto holder = keys_.holder(key); holder && *holder != r) {
    const QString other = key_commands()[*holder].label;
    // %2 appears twice, so the other row's label is named in both places.
    refuse(QString("%1 is already the key of %2: give %2 another key, or clear its key, first.")
               .arg(name_of(key), other));
    return;
  }
  keys_.set(r, key);
  show_keys();
}

void KeysDialog::refuse(const QString& why) {
  // One box, shown again: a new one each time would keep its icon in Qt's pixmap cache.
  if (!refusal_) {
    // Made once, parented to the dialog; if it is ever deleted the QPointer reads null and a new
    // one is made.
    refusal_ = new QMessageBox(QMessageBox::Warning, "Keys", why, QMessageBox::Ok, this);
    refusal_->setObjectName("keysRefusal");
  }
  refusal_->setText(why);
  // open() shows it window-modal without blocking, so offer() returns at once.
  refusal_->open();
}

}  // namespace plindle
