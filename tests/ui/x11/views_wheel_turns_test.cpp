// Wheel turns as a real X server delivers them (xdotool turns the wheel): with_openbox.sh runs
// this on a virtual display of its own.
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

#include "ui/main/child_form.h"
#include "ui/toolkit/window_manager.h"
#include "ui/views_window_fixture.h"

namespace {

// Turns the wheel towards the user `notches` times with the pointer at `at` on the screen.
bool TurnWheelAt(QPoint at, int notches) {
  const QString tool = QStandardPaths::findExecutable("xdotool");
  const QStringList move = {"mousemove", "--sync", QString::number(at.x()),
                            QString::number(at.y())};
  const QStringList click = {"click", "--repeat", QString::number(notches), "--delay", "30", "5"};
  if (QProcess::execute(tool, move) != 0 || QProcess::execute(tool, click) != 0) return false;
  QTest::qWait(300);
  return true;
}

}  // namespace

class ViewsWheelTurnsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QTest::qWaitFor([] { return RunningWindowManagerName() == "Openbox"; }, 10000),
             qPrintable("window manager: " + RunningWindowManagerName()));
    QTest::qWait(500);  // the manager names itself before it has finished starting
  }

  // In a nine-node window, turns over the network view scroll it to its end and no further;
  // turns over a panel that does not scroll scroll the window's surface.
  void TurnsOverTheNetworkViewStayWithIt() {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) QSKIP("needs xdotool");
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm& w = *f.Window;
    for (int i = 0; i < 3; ++i) f.Main->NetworkAddNodeItemClick();
    TNetwork& network = f.Network();
    for (int i = 6; i < 9; ++i) {
      network.Nodes()[i]->X = 35 + 75 * (i - 6);
      network.Nodes()[i]->Y = 205;
    }
    w.RefreshAfterEdit();
    QVERIFY(QTest::qWaitForWindowExposed(f.Main.get(), 15000));
    QTest::qWait(300);  // the manager's placing done
    QScrollBar* view = w.NetworkScroller->verticalScrollBar();
    QScrollBar* surface = w.Scroller->verticalScrollBar();
    QVERIFY(view->maximum() > 0 && surface->maximum() > 0);

    QVERIFY(TurnWheelAt(w.NetworkScroller->viewport()->mapToGlobal(QPoint(40, 40)), 30));
    QCOMPARE(view->value(), view->maximum());
    QCOMPARE(surface->value(), 0);

    QVERIFY(TurnWheelAt(w.ResponseGroupBox->mapToGlobal(QPoint(100, 60)), 3));
    QVERIFY(surface->value() > 0);
  }
};

QTEST_MAIN(ViewsWheelTurnsTest)
#include "views_wheel_turns_test.moc"
