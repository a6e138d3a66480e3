// The machine window's message boxes: each kind is one box, made once and shown
// again with the text of the moment, so a long session does not pile up boxes.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

struct Fixture : MachineInWindow {
  Fixture()
      : MachineInWindow(
            {.dialogs = SentTo::window, .cues_recorded = false, .shell = SentTo::window}) {}
};

// Runs `act` on the next message box to open (other than `open`), from the
// event loop of that box.
void when_box_opens(std::function<void(QMessageBox*)> act, QMessageBox* open = nullptr) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act, open] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == open || !box->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(box);
  });
  poll->start();
}

struct Seen {
  QPointer<QMessageBox> box;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* owner = nullptr;
};

// Reads the box that opens and presses `button` on it.
void answer(Seen& seen, QMessageBox::StandardButton button) {
  when_box_opens([&seen, button](QMessageBox* box) {
    seen = {box, box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
    box->button(button)->click();
  });
}

}  // namespace

class MessageBoxesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void oneBoxOfEachKindShowsEachText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << 0 << int(QMessageBox::Warning);
    QTest::newRow("question") << 1 << int(QMessageBox::Question);
    QTest::newRow("message") << 2 << int(QMessageBox::NoIcon);
  }
  void oneBoxOfEachKindShowsEachText() {
    QFETCH(int, kind);
    QFETCH(int, icon);
    Fixture f;
    Dialogs& dialogs = f.window;
    QPointer<QMessageBox> first;
    for (int i = 0; i < 4; ++i) {
      const std::string text = "text number " + std::to_string(i);
      const std::string title = "Question " + std::to_string(i);
      // Yes and No by turns: the answer comes back each time.
      const bool yes = i % 2 == 0;
      Seen seen;
      answer(seen, kind == 1 ? (yes ? QMessageBox::Yes : QMessageBox::No) : QMessageBox::Ok);
      if (kind == 0) dialogs.warning(text);
      if (kind == 1) QCOMPARE(dialogs.question(text, title), yes);
      if (kind == 2) dialogs.message(text);
      QVERIFY(seen.box);  // still there after it was answered
      QCOMPARE(seen.text, QString::fromStdString(text));
      QCOMPARE(seen.title, kind == 1 ? QString::fromStdString(title) : QString("Plindle"));
      QCOMPARE(int(seen.icon), icon);
      QCOMPARE(seen.owner, static_cast<QWidget*>(&f.window));
      QVERIFY(!seen.box->isVisible());
      if (i == 0) first = seen.box;
      QCOMPARE(seen.box.data(), first.data());  // the same box every time
    }
    QCOMPARE(f.window.findChildren<QMessageBox*>().size(), 1);
  }

  void questionStandsOverTheStatisticsWindowWhileItIsOpen() {
    Fixture f;
    Dialogs& dialogs = f.window;
    Seen seen;
    answer(seen, QMessageBox::No);
    QVERIFY(!dialogs.question("before", "Reset"));
    QCOMPARE(seen.owner, static_cast<QWidget*>(&f.window));
    QPointer<QMessageBox> kept = seen.box;

    f.window.open_statistics();
    QVERIFY(f.window.statistics_window()->isVisible());
    answer(seen, QMessageBox::No);
    QVERIFY(!dialogs.question("over the statistics", "Reset"));
    QCOMPARE(seen.owner, f.window.statistics_window());
    QCOMPARE(seen.box.data(), kept.data());
    QCOMPARE(seen.box->defaultButton(), seen.box->button(QMessageBox::No));  // the safe answer

    f.window.close_statistics();
    answer(seen, QMessageBox::Yes);
    QVERIFY(dialogs.question("after", "Reset"));
    QCOMPARE(seen.owner, static_cast<QWidget*>(&f.window));
    QCOMPARE(seen.box.data(), kept.data());
  }

  void aBoxOverAnOpenBoxOfItsKindIsShownAndAnswered() {
    Fixture f;
    Dialogs& dialogs = f.window;
    Seen outer, inner;
    when_box_opens([&](QMessageBox* box) {
      outer = {box, box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
      // Another warning while this one waits for its answer.
      when_box_opens(
          [&](QMessageBox* over) {
            inner = {over, over->windowTitle(), over->text(), over->icon(), over->parentWidget()};
            over->button(QMessageBox::Ok)->click();
          },
          box);
      dialogs.warning("the inner one");
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.warning("the outer one");
    QCOMPARE(outer.text, QString("the outer one"));
    QCOMPARE(inner.text, QString("the inner one"));
    QCOMPARE(int(inner.icon), int(QMessageBox::Warning));
    QVERIFY(outer.box);
    QVERIFY(!inner.box);  // made for that once
    QCOMPARE(f.window.findChildren<QMessageBox*>().size(), 1);
  }
};

QTEST_MAIN(MessageBoxesTest)
#include "test_message_boxes.moc"
