// Undo and redo of a network window, checked as a property: thousands of random edits of every
// kind (commands, dialogs, drags, drops, demand track bars, settings dialogs, model editors),
// undone and redone at random, and after every undo the full design is the one from right
// before the undone edit, after every redo the one from right after it, byte for byte. Every
// change of the model that an edit makes is on the history.
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <string>
#include <vector>

#include "design/writer.h"
#include "model/cluster.h"
#include "model/link.h"
#include "model/node.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/node_dialog.h"
#include "ui/editors/fuzzy_model_form.h"
#include "ui/editors/rule_panel.h"
#include "ui/main/panel_view.h"
#include "ui/support/dialog_moves.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/random_selection.h"
#include "ui/undo/undo_commands.h"
#include "ui/undo/window_snapshot.h"
#include "ui/views_window_fixture.h"

namespace {

// Where two designs first differ, with some text around it.
QByteArray FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at > 30 ? at - 30 : 0;
  return QByteArray::fromStdString(" at " + std::to_string(at) + ": [" + a.substr(from, 200) +
                                   "] vs [" + b.substr(from, 200) + "]");
}

class TUndoSession {
 public:
  TUndoSession(TWindowFixture& fixture, quint32 seed)
      : Fixture(fixture), Main(*fixture.Main), Window(*fixture.Window), Chance(seed) {}

  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Chance.bounded(n)); }
  bool Coin() { return Below(2) == 0; }

  TSimulation& Simulation() { return Window.Simulation(); }
  QUndoStack& Stack() { return Window.Undo->Stack(); }
  // The full design, as the design writer makes it.
  std::string Design() { return TDesignWriter::ToDocument(Simulation()).dump(); }
  // The design without the selection: what a settings dialog or a model editor restores (the
  // selection is no edit; the network's edits restore it too, with everything else).
  std::string Unselected(const std::string& design) {
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(design);
    DropSelectionMembers(document);
    return document.dump(1);
  }
  // Compares the design now with the one expected after undoing or redoing command k.
  QByteArray Mismatch(int k, const std::string& expected) {
    const std::string now = Design();
    if (dynamic_cast<const TValueCommand*>(Stack().command(k)) == nullptr) {
      return now == expected ? QByteArray() : FirstDifference(now, expected);
    }
    const std::string a = Unselected(now);
    const std::string b = Unselected(expected);
    return a == b ? QByteArray() : FirstDifference(a, b);
  }
  std::size_t ModelKey() { return TakeWindowSnapshot(Simulation()).ModelKey; }

  // Moves some controls of whatever dialog opens next, then OK or Cancel.
  void AnswerDialog() {
    const quint32 seed = Chance.generate();
    TModalAnswerer::AnswerNextModal([this, seed](QWidget& dialog) {
      QRandomGenerator local(seed);
      const int scrollMoves = local.bounded(4);
      MoveDialogControls(dialog, Main, local, scrollMoves,
                         [&local] { return local.bounded(3) != 0; });
      auto* modal = qobject_cast<QDialog*>(&dialog);
      if (modal == nullptr) return;
      if (local.bounded(4) != 0) {
        // The node and link dialogs apply their changes on their OK button.
        if (&dialog == Main.NodeDialog) {
          QTest::mouseClick(Main.NodeDialog->OkBitBtn, Qt::LeftButton);
        } else if (&dialog == Main.LinkDialog) {
          QTest::mouseClick(Main.LinkDialog->OkBitBtn, Qt::LeftButton);
        } else {
          modal->accept();
        }
      }
      if (modal->isVisible()) modal->reject();
    });
  }

  // Changes the editor's model (or only its display), then closes it.
  void AnswerEditor() {
    const quint32 seed = Chance.generate();
    TModalAnswerer::AnswerNextModal([seed](QWidget& widget) {
      auto* form = qobject_cast<TFuzzyModelForm*>(&widget);
      if (form == nullptr) return;
      QRandomGenerator local(seed);
      // One change per showing: each is an edit of its own.
      for (int i = 1; i > 0; --i) {
        const Qt::MouseButton button = local.bounded(2) == 0 ? Qt::LeftButton : Qt::RightButton;
        switch (local.bounded(5)) {
          case 0:
            form->ShiftCentre(TCentreLabel::Input11, button);
            break;
          case 1:
            form->ShiftCentre(TCentreLabel::Output2, button);
            break;
          case 2:
            form->AdjustA4(button);
            break;
          case 3: {
            QComboBox* list = form->RulePanel(1 + local.bounded(3))->ComboBoxes[local.bounded(9)];
            const int index = local.bounded(list->count());
            list->setCurrentIndex(index);
            emit list->activated(index);
            break;
          }
          default:
            form->ChooseOperator(0, Aggregation::Zadeh);
            break;
        }
      }
      form->reject();
    });
  }

  void SelectRandomly() {
    ::SelectRandomly(Simulation(), [this](int n) { return Below(n); });
  }

  TPanelView& View(TPanel panel) { return *Window.View(panel); }

  void DragNodeOrLink() {
    TNetwork& network = *Simulation().Network;
    if (network.NodeCount() == 0) return;
    TPanelView& view = View(TPanel::Network);
    int x = 0;
    int y = 0;
    if (Coin() || network.Links().empty()) {
      const TNode& node = *network.Nodes()[Below(network.NodeCount())];
      x = node.X;
      y = node.Y;
    } else {
      const TLink& link = *network.Links()[Below(static_cast<int>(network.Links().size()))];
      x = (link.NodeA()->X + link.NodeB()->X) / 2;
      y = (link.NodeA()->Y + link.NodeB()->Y) / 2;
    }
    view.MouseDown(TMouseButton::Left, {}, x, y);
    for (int k = 1 + Below(4); k > 0; --k) {
      x += Below(31) - 15;
      y += Below(31) - 15;
      view.MouseMove({}, x, y);
    }
    view.MouseUp(TMouseButton::Left, {}, x, y);
  }

  void DropFragment() {
    TNetwork& network = *Simulation().Network;
    if (network.NodeCount() == 0) return;
    const int nodeIndex = Below(network.NodeCount());
    if (network.Nodes()[nodeIndex]->Fragments().empty()) return;
    const int fragmentIndex =
        Below(static_cast<int>(network.Nodes()[nodeIndex]->Fragments().size()));
    const TPoint from = Fixture.FragmentCentreOf(nodeIndex, fragmentIndex);
    const int target = Below(network.NodeCount() + 1);
    const int x = 92 + 185 * (target % 3);
    const int y = 80 + 140 * (target / 3);
    const TMouseButton button = Coin() ? TMouseButton::Left : TMouseButton::Right;
    TPanelView& view = View(TPanel::Fragments);
    view.MouseDown(button, {}, from.X, from.Y);
    view.MouseMove({}, (from.X + x) / 2, (from.Y + y) / 2);
    view.MouseMove({}, x, y);
    view.MouseUp(button, {}, x, y);
  }

  // Selects a cluster, as a click in the clusters view does (not an edit).
  void SelectCluster() {
    if (Simulation().SelectedCluster() == nullptr || Coin()) {
      TSimulation& simulation = Simulation();
      TNetwork& network = *simulation.Network;
      simulation.SelectedNodeIndex = simulation.SelectedFragmentIndex = -1;
      simulation.SelectedClusterIndex = -1;
      network.DeselectAll();
      if (network.NodeCount() == 0) return;
      const int nodeIndex = Below(network.NodeCount());
      TNode& node = *network.Nodes()[nodeIndex];
      if (node.Fragments().empty()) return;
      simulation.SelectedNodeIndex = nodeIndex;
      simulation.SelectedFragmentIndex = Below(static_cast<int>(node.Fragments().size()));
      TFragment& fragment = *node.Fragments()[simulation.SelectedFragmentIndex];
      if (fragment.Clusters().empty()) return;
      simulation.SelectedClusterIndex = Below(static_cast<int>(fragment.Clusters().size()));
      node.Select(simulation.SelectionColour);
      fragment.Select(simulation.SelectionColour);
      fragment.Clusters()[simulation.SelectedClusterIndex]->Select(simulation.SelectionColour);
    }
  }

  void ChangeDemand() {
    const int slot = Below(9);
    for (int k = 1 + Below(3); k > 0; --k) {
      TTrackBar* bar = Coin() ? Window.DemandTrackBars[slot] : Window.UpdateTrackBars[slot];
      bar->SetPosition(Below(101));
    }
  }

  // What an edit of that kind needs selected first; selecting is no edit.
  void Prepare(int kind) {
    if (kind == 1) SelectRandomly();
    if (kind == 11) SelectCluster();
    if (kind == 12 && Coin()) SelectRandomly();
  }

  // One random edit; returns whether it may merge into the edit before it.
  bool Edit(int kind) {
    TNetwork& network = *Simulation().Network;
    switch (kind) {
      case 0:
        Main.NetworkAddNodeItemClick();
        break;
      case 1:
        Main.EditDeleteItemClick();
        break;
      case 2:
        if (Below(6) == 0) Main.EditClearItemClick();
        break;
      case 3:
        AnswerDialog();
        Main.NetworkAddLinkItemClick();
        break;
      case 4:
        if (network.NodeCount() > 0) {
          AnswerDialog();
          Main.EditNode(Window, *network.Nodes()[Below(network.NodeCount())]);
        }
        break;
      case 5:
        if (!network.Links().empty()) {
          AnswerDialog();
          Main.EditLink(Window, *network.Links()[Below(static_cast<int>(network.Links().size()))]);
        }
        break;
      case 6:
        AnswerDialog();
        Main.OptionsFrequenciesItemClick();
        break;
      case 7:
        AnswerDialog();
        Main.OptionsThresholdsItemClick();
        break;
      case 8:
      case 9:
        DragNodeOrLink();
        break;
      case 10:
        DropFragment();
        break;
      case 11:
        ChangeDemand();
        return true;
      case 12:
        AnswerEditor();
        if (Coin()) {
          Main.OptionsMigrationRulesItemClick();
        } else {
          Main.OptionsReplicationRulesItemClick();
        }
        break;
      default:
        // Not an edit: a click on the network view's empty space, or a new selection.
        if (Coin()) {
          SelectRandomly();
        } else {
          View(TPanel::Network).MouseDown(TMouseButton::Left, {}, 1, 150);
          View(TPanel::Network).MouseUp(TMouseButton::Left, {}, 1, 150);
        }
        break;
    }
    return false;
  }

  // The designs before and after each edit on the history, in stack order.
  struct TRecorded {
    std::string Before;
    std::string After;
  };

  void Run(int steps) {
    std::vector<TRecorded> history;
    int edits = 0;
    int undos = 0;
    int redos = 0;
    for (int step = 0; step < steps; ++step) {
      const QByteArray where = "step " + QByteArray::number(step);
      const int choice = Below(20);
      if (choice < 14) {
        // Edits without a dialog come more often: they are quicker to answer.
        static constexpr int Kinds[] = {0, 0, 1, 1,  2,  3,  4,  5,  6,  7, 8,
                                        8, 9, 9, 10, 10, 11, 11, 12, 13, 13};
        const int kind = Kinds[Below(static_cast<int>(std::size(Kinds)))];
        Prepare(kind);
        const std::string before = Design();
        const TWindowSnapshot snapshotBefore = TakeWindowSnapshot(Simulation());
        const int index = Stack().index();
        const QUndoCommand* top = index > 0 ? Stack().command(index - 1) : nullptr;
        const bool mayMerge = Edit(kind);
        const std::string after = Design();
        QVERIFY2(!TModalAnswerer::WasForced(), where);
        ++Tried[kind];
        if (Stack().index() == index + 1) {
          ++Pushed[kind];
          history.resize(index);
          history.push_back({before, after});
          ++edits;
        } else {
          QCOMPARE(Stack().index(), index);
          const std::size_t keyAfter = ModelKey();
          if (mayMerge && index > 0 && Stack().command(index - 1) == top &&
              keyAfter != snapshotBefore.ModelKey) {
            history[index - 1].After = after;
            ++edits;
          } else {
            // Whatever changed the model was recorded.
            QVERIFY2(keyAfter == snapshotBefore.ModelKey, where + " changed the model unrecorded");
          }
        }
        // The history keeps at most its limit: the oldest edits leave it.
        while (static_cast<int>(history.size()) > Stack().count()) history.erase(history.begin());
      } else if (choice < 18) {
        for (int k = 1 + Below(3); k > 0 && Stack().canUndo(); --k) {
          const QString text = Stack().undoText();
          Main.EditUndoItemClick();
          const QByteArray mismatch = Mismatch(Stack().index(), history[Stack().index()].Before);
          QVERIFY2(mismatch.isEmpty(), where + " undo " + text.toUtf8() + mismatch);
          ++undos;
        }
      } else {
        for (int k = 1 + Below(2); k > 0 && Stack().canRedo(); --k) {
          const QString text = Stack().redoText();
          Main.EditRedoItemClick();
          const int done = Stack().index() - 1;
          const QByteArray mismatch = Mismatch(done, history[done].After);
          QVERIFY2(mismatch.isEmpty(), where + " redo " + text.toUtf8() + mismatch);
          ++redos;
        }
      }
      QCOMPARE(Main.EditUndoItem->isEnabled(), Stack().canUndo());
      QCOMPARE(Main.EditRedoItem->isEnabled(), Stack().canRedo());
    }
    qInfo("%d edits, %d undone, %d redone", edits, undos, redos);
    for (int k = 0; k < 14; ++k) qInfo("kind %d: %d recorded of %d", k, Pushed[k], Tried[k]);
    // The session did exercise all three.
    QVERIFY(edits > steps / 4);
    QVERIFY(undos > steps / 10);
    // Short runs (under the sanitizers) need not reach every branch.
    QVERIFY(redos > steps / 25 || steps < 200);
  }

 private:
  TWindowFixture& Fixture;
  TMainForm& Main;
  TChildForm& Window;
  QRandomGenerator Chance;
  int Tried[14] = {};
  int Pushed[14] = {};
};

}  // namespace

// Under the sanitizers every step is many times slower: fewer steps there still cover every
// kind of edit for memory faults; the full count runs in the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr int StepsPerSeed = 40;
#else
constexpr int StepsPerSeed = 1200;
#endif

class ShellUndoPropertyTest : public QObject {
  Q_OBJECT

 private slots:
  void RandomEditsUndoAndRedoExactly_data() {
    QTest::addColumn<quint32>("seed");
    // CTest runs the seeds side by side, one per entry (QUORLANE_UNDO_SEEDS); by hand, 1 to 3.
    const QString seeds = qEnvironmentVariable("QUORLANE_UNDO_SEEDS", QStringLiteral("1,2,3"));
    for (const QString& seed : seeds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      QTest::newRow(qPrintable(seed)) << seed.toUInt();
    }
  }

  void RandomEditsUndoAndRedoExactly() {
    QFETCH(quint32, seed);
    TWindowFixture fixture;
    fixture.Window->MainTimer->stop();
    TUndoSession session(fixture, seed);
    session.Run(StepsPerSeed);
  }
};

QTEST_MAIN(ShellUndoPropertyTest)
#include "shell_undo_property_test.moc"
