// Exit, New and the close box ask first when the bank or credits beyond a new
// game's 20 would be lost; the player can say not to ask again.
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/machine/money_at_stake.hpp"

using namespace plindle;

namespace {

struct Fixture : MachineInWindow {
  Fixture()
      : MachineInWindow(
            {.dialogs = SentTo::window, .cues_recorded = false, .shell = SentTo::window}) {}
};

// Answers the next "money at stake" box with `button`, ticking "Do not ask
// again" when `never`; what it asked lands in `said`.
void answer(QMessageBox::StandardButton button, bool never, QString& said) {
  QTimer::singleShot(20, [button, never, &said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != "moneyAtStake") return answer(button, never, said);
    said = box->text();
    box->checkBox()->setChecked(never);
    box->button(button)->click();
  });
}

}  // namespace

class MoneyAtStakeTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { QSettings().remove(kAskMoneyAtStakeKey); }

  void theQuestionNamesWhatIsAtStake_data() {
    QTest::addColumn<float>("bank");
    QTest::addColumn<float>("credits");
    QTest::addColumn<bool>("exit");
    QTest::addColumn<QString>("question");
    QTest::newRow("nothing at stake") << 0.0f << 20.0f << true << "";
    QTest::newRow("fewer credits than a new game's") << 0.0f << 3.0f << false << "";
    QTest::newRow("under a penny") << 0.004f << 20.0f << true << "";
    QTest::newRow("the bank, Exit")
        << 3.0f << 20.0f << true
        << "Leave with £3.00 in the bank? The bank is not kept when the machine is switched off.";
    QTest::newRow("credits, Exit") << 0.0f << 24.0f << true
                                   << "Leave with 24 credits? The credits beyond 20 are not kept "
                                      "when the machine is switched off.";
    QTest::newRow("both, New") << 1.6f << 21.0f << false
                               << "Start a new game with £1.60 in the bank and 21 credits? The "
                                  "bank and the credits beyond 20 are given up: a new game has "
                                  "20 credits and an empty bank.";
  }
  void theQuestionNamesWhatIsAtStake() {
    QFETCH(float, bank);
    QFETCH(float, credits);
    QFETCH(bool, exit);
    QFETCH(QString, question);
    Machine m;
    m.bank = bank;
    m.credits = credits;
    QCOMPARE(money_at_stake_question(m, exit ? MenuId::exgam : MenuId::newgame), question);
    QCOMPARE(money_at_stake_question(m, MenuId::statscreen), QString());
  }

  // No keeps the bank and the machine; Yes goes on as the machine says.
  void noKeepsTheMoneyYesGoesOn() {
    Fixture f;
    f.m.bank = 3;
    f.m.credits = 24;
    QString said;
    answer(QMessageBox::No, false, said);
    f.window.action(MenuId::newgame)->trigger();
    QVERIFY2(said.startsWith("Start a new game with £3.00 in the bank and 24 credits?"),
             qPrintable(said));
    QCOMPARE(f.m.bank, 3.0f);
    QCOMPARE(f.m.credits, 24.0f);

    answer(QMessageBox::No, false, said);
    f.window.action(MenuId::exgam)->trigger();
    QVERIFY(!f.m.ended);

    answer(QMessageBox::Yes, false, said);
    f.window.action(MenuId::newgame)->trigger();
    QCOMPARE(f.m.bank, 0.0f);
    QCOMPARE(f.m.credits, 20.0f);

    // Nothing at stake: no question, the machine's Exit at once.
    f.window.action(MenuId::exgam)->trigger();
    QVERIFY(f.m.ended);
  }

  // The close box asks like Exit; refused, the window stays open.
  void theCloseBoxAsksLikeExit() {
    Fixture f;
    f.m.bank = 2.4f;
    QString said;
    answer(QMessageBox::No, false, said);
    QVERIFY(!f.window.close());
    QVERIFY2(said.startsWith("Leave with £2.40 in the bank?"), qPrintable(said));
    QVERIFY(!f.m.ended);
    QVERIFY(f.window.isVisible());
  }

  // "Do not ask again" is kept: the next Exit with money goes at once.
  void doNotAskAgainIsKept() {
    Fixture f;
    f.m.bank = 5;
    QString said;
    answer(QMessageBox::No, true, said);
    f.window.action(MenuId::exgam)->trigger();
    QVERIFY(!said.isEmpty());
    QVERIFY(!f.m.ended);
    QCOMPARE(QSettings().value(kAskMoneyAtStakeKey, true).toBool(), false);
    f.window.action(MenuId::exgam)->trigger();
    QVERIFY(f.m.ended);
  }
};

QTEST_MAIN(MoneyAtStakeTest)
#include "test_money_at_stake.moc"
