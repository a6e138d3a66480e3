// The machine as a screen reader meets it, through Qt's accessibility
// interfaces: the parts of the view with their names, states and places, a
// press that reaches the machine, the display's changes announced, and the
// focus ring that Tab walks.
#include <QAccessible>
#include <QtTest>
// Qt sends accessibility events only while its platform accessibility is
// active, which offscreen only this private interface can switch on.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <set>
#include <vector>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "payouts/pay_table.hpp"
#include "reels/strip.hpp"
#include "windows/art/image_store.hpp"
#include "windows/front/slot_help.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

// A started machine in its window, driven by hand in virtual time.
struct Fixture : MachineInWindow {
  // Every knob but the zoom keeps its default: seed 1, questions and cues to the recorder, no
  // shell, and a window that is shown.
  explicit Fixture(double zoom = 1) : MachineInWindow({.zoom = zoom}) {}
  MachineView* view() { return window.view(); }
  QAccessibleInterface* view_iface() { return QAccessible::queryAccessibleInterface(view()); }

  // Walks the window's tree for the part whose name starts with `name`.
  QAccessibleInterface* find(const QString& name) {
    // Searches depth first with a stack, from the window's own interface down, and returns the
    // first part whose name begins with `name`. Children pushed last are popped first, so a prefix
    // that fits two parts picks the later one. The tests therefore pass prefixes that fit one part
    // only, such as "£3 " with its space.
    std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(&window)};
    while (!todo.empty()) {
      QAccessibleInterface* i = todo.back();
      todo.pop_back();
      if (i->text(QAccessible::Name).startsWith(name)) return i;
      for (int c = 0; c < i->childCount(); ++c)
        if (QAccessibleInterface* child = i->child(c)) todo.push_back(child);
    }
    // Null when nothing matches; name() turns that into readable text, but callers that chain on
    // find() directly need the part to exist.
    return nullptr;
  }
  QString name(const QString& part) {
    QAccessibleInterface* i = find(part);
    // The placeholder text makes a failing QCOMPARE show which part was missing, rather than the
    // test crashing on a null interface.
    return i ? i->text(QAccessible::Name) : QString("(no part named %1)").arg(part);
  }
};

// The events assistive technology was sent.
struct Heard {
  QAccessible::Event type;
  QAccessibleInterface* part;
  // Filled only for TextUpdated events; for every other type both stay empty.
  QString removed, inserted;
};
// Global because installUpdateHandler takes a plain function. init() empties it before each test,
// and every event, the window's start-up ones included, lands here.
std::vector<Heard> heard;
void listen(QAccessibleEvent* e) {
  Heard h{e->type(), e->accessibleInterface(), {}, {}};
  if (e->type() == QAccessible::TextUpdated) {
    // The static cast holds because Qt sends TextUpdated only as a QAccessibleTextUpdateEvent.
    auto* t = static_cast<QAccessibleTextUpdateEvent*>(e);
    h.removed = t->textRemoved();
    h.inserted = t->textInserted();
  }
  heard.push_back(h);
}
int count_heard(QAccessible::Event type, QAccessibleInterface* part) {
  int n = 0;
  // Counts by interface pointer, so only events for that very part count; each bool adds 0 or 1.
  for (const Heard& h : heard) n += h.type == type && h.part == part;
  return n;
}

// The ladder lamp that pays `prize`.
int lamp_paying(float prize) {
  // The ladder's lamps are numbered 1 to 11; 0 means no lamp pays exactly `prize`.
  for (int k = 1; k <= 11; ++k)
    if (line_of_lamp(k).prize == prize) return k;
  return 0;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    // Keeps anything the machine saves out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    // Installed after activation, and stays for the whole run, since events only flow while
    // accessibility is active.
    QAccessible::installUpdateHandler(listen);
  }
  void init() { heard.clear(); }

  void everyPartOnceWithItsRoleTooltipAndPlace_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("200%") << 2.0;
  }
  void everyPartOnceWithItsRoleTooltipAndPlace() {
    QFETCH(double, zoom);
    Fixture f(zoom);
    QAccessibleInterface* view = f.view_iface();
    QVERIFY(view);
    QCOMPARE(f.find("Fruit machine"), view);
    // 33 parts: the display, the 9 named slots, 11 ladder lamps, 9 streak lamps and 3 reels, all
    // counted again at the end.
    QCOMPARE(view->childCount(), 33);
    // Accessible rectangles and childAt work in screen coordinates, so each slot's rectangle on
    // the view is moved to the screen first.
    auto on_screen = [&](QRect r) { return QRect(f.view()->mapToGlobal(r.topLeft()), r.size()); };
    // Every part is found where it stands, once, and says what its tooltip says.
    std::set<QAccessibleInterface*> parts;
    // Hit-tests the centre of `place` and checks that the part found is a direct child of the
    // view, that its index leads back to it, that its rectangle, description and role are right,
    // and that only buttons offer a press.
    auto check = [&](QRect place, const QString& tip, QAccessible::Role role, bool presses) {
      QAccessibleInterface* part =
          view->childAt(on_screen(place).center().x(), on_screen(place).center().y());
      QVERIFY2(part && part->isValid(), qPrintable(tip));
      QCOMPARE(part->parent(), view);
      QCOMPARE(view->child(view->indexOfChild(part)), part);
      QCOMPARE(part->rect(), on_screen(place));
      QCOMPARE(part->text(QAccessible::Description), tip);
      QCOMPARE(part->role(), role);
      QVERIFY(!part->text(QAccessible::Name).isEmpty());
      QCOMPARE(part->actionInterface()->actionNames().contains(
                   QAccessibleActionInterface::pressAction()),
               presses);
      parts.insert(part);
    };
    check(f.view()->display_rect(), display_tooltip(), QAccessible::StaticText, false);
    // A failed QVERIFY inside the lambda returns only from the lambda, so the test checks for
    // failure itself and stops.
    if (QTest::currentTestFailed()) return;
    QVERIFY(view->childAt(on_screen(f.view()->display_rect()).center().x(),
                          on_screen(f.view()->display_rect()).center().y())
                ->textInterface());
    std::vector<SlotId> slots = {SlotId::start,    SlotId::hold1,        SlotId::hold2,
                                 SlotId::hold3,    SlotId::cancelbutton, SlotId::stopper,
                                 SlotId::Picture1, SlotId::nudgepanel,   SlotId::nudgenow};
    for (int k = 1; k <= 11; ++k) slots.push_back(cash_slot(k));
    for (int k = 1; k <= 9; ++k) slots.push_back(grid_slot(k));
    for (int k = 1; k <= 3; ++k) slots.push_back(reel_slot(k));
    for (SlotId s : slots) {
      const bool button = is_button(s);
      // A slot's role follows is_button: buttons are pressable Buttons, everything else is
      // StaticText with no press.
      check(f.view()->slot_rect_at_zoom(s), slot_tooltip(s),
            button ? QAccessible::Button : QAccessible::StaticText, button);
      if (QTest::currentTestFailed()) return;
    }
    // 33 distinct parts, equal to childCount, so no two slots hit-test to the same part.
    QCOMPARE(parts.size(), std::size_t{33});
  }

  void namesAndStatesSayWhatThePartsShow() {
    Fixture f;
    auto state = [&](const QString& part) { return f.find(part)->state(); };
    f.m.show(SlotId::start, Image::startpiclight);
    QCOMPARE(f.name("Start"), QString("Start, lit"));
    f.m.show(SlotId::start, Image::startpicdark);
    f.m.disable(SlotId::start);
    QCOMPARE(f.name("Start"), QString("Start, dark"));
    QVERIFY(state("Start").disabled);
    f.m.enable(SlotId::start);
    QVERIFY(!state("Start").disabled);

    // Lamps are looked up by their prize rather than by a fixed number, so the test follows the
    // pay table.
    const int three = lamp_paying(3.0f), jackpot = lamp_paying(kJackpot);
    f.m.show(cash_slot(three), cash_light(three));
    QCOMPARE(f.name("£3 "), QString("£3 lamp, lit"));
    f.m.show(cash_slot(jackpot), cash_dark(jackpot));
    QCOMPARE(f.name("£25"), QString("£25 jackpot lamp, dark"));

    f.m.show(grid_slot(5), Image::sred);
    f.m.show(grid_slot(6), Image::sblue);
    f.m.show(grid_slot(7), Image::slight);
    QCOMPARE(f.name("Streak lamp 5"), QString("Streak lamp 5, lit red"));
    QCOMPARE(f.name("Streak lamp 6"), QString("Streak lamp 6, lit blue"));
    QCOMPARE(f.name("Streak lamp 7"), QString("Streak lamp 7, dark"));

    f.m.show(SlotId::nudgepanel, Image::nudge123);
    QCOMPARE(f.name("Nudges"), QString("Nudges, lamps 1 to 3 lit"));
    f.m.show(SlotId::nudgepanel, Image::nudge4);
    QCOMPARE(f.name("Nudges"), QString("Nudges, lamp 4 lit"));
    f.m.show(SlotId::nudgenow, Image::nudgenowpiclight);
    QCOMPARE(f.name("Nudge Now"), QString("Nudge Now, lit"));

    // A hold the machine takes: held, and checked for tools that read states.
    f.m.hold_offer = Word::yes;
    f.find("Hold reel 2")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    f.window.refresh();
    QCOMPARE(f.m.held2, Word::yes);
    QCOMPARE(f.name("Hold reel 2"), QString("Hold reel 2, held"));
    QVERIFY(state("Hold reel 2").checkable && state("Hold reel 2").checked);
    QVERIFY(!state("Hold reel 1").checked);
    QVERIFY(!f.name("Hold reel 1").endsWith("held"));
    // While nudges are played the same buttons nudge.
    f.m.show(SlotId::hold3, Image::nudgepiclight);
    QCOMPARE(f.name("Nudge reel 3"), QString("Nudge reel 3, lit"));

    // Coins says when it glows to show the way on.
    QCOMPARE(f.name("Coins"), QString("Coins"));
    // With no credits and money in the bank, the refresh makes Coins glow.
    f.m.credits = 0;
    f.m.bank = 5;
    f.window.refresh();
    QCOMPARE(f.name("Coins"), QString("Coins, glowing"));
  }

  void reelsSayTheSymbolOnTheWinLine_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("1") << 1 << "bell";
    QTest::newRow("5") << 5 << "cherry";
    QTest::newRow("8") << 8 << "red bar";
    QTest::newRow("9") << 9 << "blue S ball";
    QTest::newRow("13") << 13 << "melon";
    QTest::newRow("14") << 14 << "red seven";
  }
  void reelsSayTheSymbolOnTheWinLine() {
    QFETCH(int, position);
    QFETCH(QString, symbol);
    Fixture f;
    for (int k = 1; k <= 3; ++k) {
      // Sets reel k at `position`, which the name and the Value text then report.
      show_reel_position(f.m, k, position);
      const QString reel = QString("Reel %1").arg(k);
      QCOMPARE(f.name(reel), reel + ", " + symbol);
      // The Value gives the symbol alone; the name puts "Reel k, " in front of it.
      QCOMPARE(f.find(reel)->text(QAccessible::Value), symbol);
    }
    f.m.show(SlotId::reel2, Image::effect3);
    QCOMPARE(f.name("Reel 2"), QString("Reel 2, spinning"));
  }

  void aPressReachesTheMachineLikeAClick() {
    Fixture f;
    QAccessibleActionInterface* start = f.find("Start")->actionInterface();
    // The press is bound to the same key that works the button from the keyboard.
    QCOMPARE(start->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{key_name(SlotId::start)});
    start->doAction(QAccessibleActionInterface::pressAction());
    f.window.refresh();
    // The seeded machine starts with 20 credits, as the second fixture shows; the press took one.
    QCOMPARE(f.m.credits, 19.0f);
    // A disabled button is pressed as a click would press it: the machine ignores it.
    Fixture g;
    g.m.disable(SlotId::start);
    g.find("Start")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    g.window.refresh();
    QCOMPARE(g.m.credits, 20.0f);
    // A lamp has nothing to press.
    QAccessibleInterface* lamp = g.find("Streak lamp 1");
    // Every part has an action interface, but a lamp offers no press; asking for one anyway
    // changes nothing.
    lamp->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(g.m.credits, 20.0f);
  }

  void theDisplaysChangesAreAnnounced() {
    Fixture f;
    // The display is child 0, which the Tab test relies on as well.
    QAccessibleInterface* display = f.view_iface()->child(0);
    const QString before = QString::fromStdString(f.m.display().text);
    QCOMPARE(display->textInterface()->text(0, display->textInterface()->characterCount()), before);
    // Drops the events from before the change, so only this change is counted.
    heard.clear();
    f.m.show_text("    *** I LIKE IT ***");
    f.window.refresh();
    // One change gives one TextUpdated and one NameChanged. The update carries the raw text with
    // its leading spaces, while the name below is trimmed.
    QCOMPARE(count_heard(QAccessible::TextUpdated, display), 1);
    QCOMPARE(count_heard(QAccessible::NameChanged, display), 1);
    const Heard& update = *std::find_if(heard.begin(), heard.end(), [](const Heard& h) {
      return h.type == QAccessible::TextUpdated;
    });
    QCOMPARE(update.removed, before);
    QCOMPARE(update.inserted, QString("    *** I LIKE IT ***"));
    QCOMPARE(display->text(QAccessible::Name), QString("*** I LIKE IT ***"));

    // A lamp that lights is told too; a refresh with nothing new tells nothing.
    heard.clear();
    const int three = lamp_paying(3.0f);
    // Shows whichever image the lamp does not show now, so a change is certain whatever state the
    // start left it in.
    f.m.show(cash_slot(three),
             f.m.shows(cash_slot(three), cash_light(three)) ? cash_dark(three) : cash_light(three));
    f.m.disable(SlotId::stopper);
    f.window.refresh();
    QCOMPARE(count_heard(QAccessible::NameChanged, f.find("£3 ")), 1);
    QCOMPARE(count_heard(QAccessible::StateChanged, f.find("Streak,")), 1);
    QCOMPARE(count_heard(QAccessible::TextUpdated, display), 0);
    heard.clear();
    // A refresh with no change in the machine sends no event of any kind.
    f.window.refresh();
    QVERIFY(heard.empty());
  }

  // Unlike the test above, no part's interface is asked for before the change, and then no text or
  // name event is sent.
  void nobodyAskedNobodyIsTold() {
    Fixture f;
    f.m.show_text("     DON'T HOLD ANY");
    f.m.show(SlotId::start, Image::startpiclight);
    f.window.refresh();
    for (const Heard& h : heard)
      QVERIFY(h.type != QAccessible::TextUpdated && h.type != QAccessible::NameChanged);
  }

  void tabWalksAFocusRingThatAClickHides() {
    Fixture f;
    f.window.activateWindow();
    // Keyboard clicks reach the view only once the window is really active.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.view()->setFocus();
    QVERIFY(f.view()->hasFocus());
    const QImage plain = f.view()->grab().toImage();
    QAccessibleInterface* view = f.view_iface();
    // With no part focused, the view reports itself as its focus child.
    QCOMPARE(view->focusChild(), view);

    // Tab: the display first, then Coins; Shift+Tab back, and round to Start.
    QTest::keyClick(f.view(), Qt::Key_Tab);
    QAccessibleInterface* display = view->child(0);
    QCOMPARE(view->focusChild(), display);
    QVERIFY(display->state().focused);
    QCOMPARE(count_heard(QAccessible::Focus, display), 1);
    const QImage ringed = f.view()->grab().toImage();
    QVERIFY(ringed != plain);
    QTest::keyClick(f.view(), Qt::Key_Tab);
    QCOMPARE(view->focusChild(), f.find("Coins"));
    QVERIFY(!display->state().focused);
    QTest::keyClick(f.view(), Qt::Key_Backtab);
    // From Coins, one Backtab returns to the display and the next wraps round the ring to Start.
    QTest::keyClick(f.view(), Qt::Key_Backtab);
    QCOMPARE(view->focusChild()->text(QAccessible::Name).left(5), QString("Start"));

    // The ring is drawn only where it stands, and a click off the buttons hides it.
    const QImage on_start = f.view()->grab().toImage();
    const QRect reel = f.view()->slot_rect_at_zoom(SlotId::reel2);
    QCOMPARE(on_start.copy(reel), plain.copy(reel));
    // Start's rectangle is grown by 3 pixels on each side so that the comparison takes in a ring
    // drawn at or just past its edge.
    QVERIFY(on_start.copy(f.view()->slot_rect_at_zoom(SlotId::start).adjusted(-3, -3, 3, 3)) !=
            plain.copy(f.view()->slot_rect_at_zoom(SlotId::start).adjusted(-3, -3, 3, 3)));
    // A click on a reel, which is not a button, hides the ring, and the focus child goes back to
    // the view itself.
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, reel.center());
    QCOMPARE(f.view()->grab().toImage(), plain);
    QCOMPARE(view->focusChild(), view);

    // Shown again by Tab, gone while the view has no focus.
    QTest::keyClick(f.view(), Qt::Key_Tab);
    QVERIFY(f.view()->grab().toImage() != plain);
    // Once the view loses focus the picture is plain again, even though a part had the ring.
    f.view()->clearFocus();
    QCOMPARE(f.view()->grab().toImage(), plain);
  }

  void aFocusActionPutsTheRingOnThePart() {
    Fixture f;
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QAccessibleInterface* reel = f.find("Reel 3");
    // The focus action gives the view keyboard focus and makes the reel its focus child in one
    // step.
    reel->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(f.view()->hasFocus());
    QCOMPARE(f.view_iface()->focusChild(), reel);
    QVERIFY(reel->state().focused);
  }
};

// QTEST_MAIN makes the application and runs each private slot, with init() before each one.
QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
