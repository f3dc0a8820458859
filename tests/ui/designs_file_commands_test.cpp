// Saving and opening network designs in the desktop program: File > Save, Save As and Open, the
// window's caption and Save's state, the restored program-wide controls, the messages for files
// that cannot be read or written, and the question before unsaved changes are closed away.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <utility>

#include "design/writer.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/dialogs/frequencies_dialog.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/program_fixture.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/track_bar.h"

namespace {

// The next modal is the file dialog: it is given fileName and accepted. Then, optionally, the
// message box that follows it is answered with button (its text is kept in message).
void ChooseFile(const QString& fileName, QString* message = nullptr,
                QMessageBox::StandardButton button = QMessageBox::Ok) {
  TModalAnswerer::AnswerNextModal([=](QWidget& dialog) {
    auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
    QVERIFY(fileDialog != nullptr);
    fileDialog->selectFile(fileName);
    if (message != nullptr) {
      TModalAnswerer::AnswerNextModal([=](QWidget& box) {
        auto* messageBox = qobject_cast<QMessageBox*>(&box);
        QVERIFY(messageBox != nullptr);
        *message = messageBox->text();
        messageBox->button(button)->click();
      });
    }
    static_cast<QDialog*>(fileDialog)->accept();
  });
}

// The next modal is a message box: its text is kept and button is clicked.
void AnswerMessage(QMessageBox::StandardButton button, QString* message = nullptr) {
  TModalAnswerer::AnswerNextModal([=](QWidget& box) {
    auto* messageBox = qobject_cast<QMessageBox*>(&box);
    QVERIFY(messageBox != nullptr);
    if (message != nullptr) *message = messageBox->text();
    messageBox->button(button)->click();
  });
}

QByteArray Contents(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class DesignsFileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Save on the untitled start-up window acts as Save As; the caption becomes the file name;
  // Save is disabled until the design changes again.
  void SaveNamesTheWindowAndFollowsChanges() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    QVERIFY(main.FileSaveItem->isEnabled());
    const QString fileName = Folder.filePath("first.net");

    ChooseFile(fileName);
    main.FileSaveItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(window.Caption(), fileName);
    QCOMPARE(Contents(fileName),
             QByteArray::fromStdString(TDesignWriter::ToText(window.Simulation())));
    QVERIFY(!main.FileSaveItem->isEnabled());
    QVERIFY(!main.FileSaveSpeedButton->isEnabled());

    main.RunStartItemClick();
    TProgramFixture::Tick(window, 1);
    QVERIFY(main.FileSaveItem->isEnabled());
    QVERIFY(main.FileSaveSpeedButton->isEnabled());

    // Save now writes to the window's file without asking.
    main.FileSaveItemClick();
    QCOMPARE(window.Simulation().TickCount, 1);
    QVERIFY(Contents(fileName).contains("\"tick_count\": 1,"));
    QVERIFY(!main.FileSaveItem->isEnabled());
  }

  // Every change to what the design holds offers Save again: the toggles, the operation
  // switches, the level track bars and the settings dialogs, not only edits of the network.
  void EveryStoredChangeOffersSaveAgain() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    const QString fileName = Folder.filePath("changes.net");
    ChooseFile(fileName);
    main.FileSaveItemClick();
    QVERIFY(!TModalAnswerer::WasForced());

    const auto acceptWith = [](auto change) {
      TModalAnswerer::AnswerNextModal([=](QWidget& dialog) {
        change(dialog);
        qobject_cast<QDialog*>(&dialog)->accept();
      });
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"self-organization (F8)", [&] { main.RunSelfOrganizationItem->trigger(); }},
        {"fragment mode", [&] { main.RunSingleFragmentItem->trigger(); }},
        {"demand mode", [&] { main.RunDemandsItem->trigger(); }},
        {"cluster demand mode", [&] { main.RunSameClusterDemandsItem->trigger(); }},
        {"migration switch", [&] { main.OperationKey('m'); }},
        {"replication level", [&] { main.ReplicationLevelTrackBar->SetPosition(30); }},
        {"update demand ratio", [&] { main.UpdateRatioTrackBar->SetPosition(70); }},
        {"replica synchronization", [&] { main.ReplicaSynchronizationTrackBar->SetPosition(20); }},
        {"thresholds dialog",
         [&] {
           acceptWith([](QWidget& dialog) {
             qobject_cast<TThresholdsDialog*>(&dialog)->PartitioningThresholdScrollBar->SetPosition(
                 60);
           });
           main.OptionsThresholdsItemClick();
         }},
        {"frequencies dialog",
         [&] {
           acceptWith([](QWidget& dialog) {
             qobject_cast<TFrequenciesDialog*>(&dialog)
                 ->Bar(TFrequency::SelfOrganization)
                 ->SetPosition(40);
           });
           main.OptionsFrequenciesItemClick();
         }},
    };
    for (const auto& [what, change] : changes) {
      QVERIFY2(!main.FileSaveItem->isEnabled(), what);
      change();
      QVERIFY(!TModalAnswerer::WasForced());
      QVERIFY2(main.FileSaveItem->isEnabled(), what);
      QVERIFY2(main.FileSaveSpeedButton->isEnabled(), what);
      main.FileSaveItemClick();  // written to the window's file without a question
    }
    QVERIFY(!main.FileSaveItem->isEnabled());
  }

  // Open reads the design into a new window, which runs on exactly as the saved one would;
  // the level track bars and the self-organization toggle show the restored values.
  void OpenRestoresTheDesignAndTheProgramControls() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& original = program.Active();
    main.ReplicationLevelTrackBar->SetPosition(70);
    main.UpdateRatioTrackBar->SetPosition(30);
    main.ReplicaSynchronizationTrackBar->SetPosition(80);
    main.soSpeedButtonClick();
    main.DemandsSpeedButtonClick();
    main.RunStartItemClick();
    TProgramFixture::Tick(original, 5);
    main.RunStartItemClick();  // stopped: nothing changes while the file dialogs are open
    const QString fileName = Folder.filePath("restored.net");
    ChooseFile(fileName);
    main.FileSaveAsItemClick();
    const std::string saved = TDesignWriter::ToText(original.Simulation());

    // Later changes to the program-wide controls are undone by opening the design.
    main.ReplicationLevelTrackBar->SetPosition(20);
    main.UpdateRatioTrackBar->SetPosition(90);
    main.ReplicaSynchronizationTrackBar->SetPosition(10);
    main.soSpeedButtonClick();
    program.Random.Random(5);

    ChooseFile(fileName);
    main.FileOpenItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(main.NetworkWindows().size(), std::size_t{2});
    TChildForm& opened = program.Active();
    QVERIFY(&opened != &original);
    QCOMPARE(opened.Caption(), fileName);
    QCOMPARE(TDesignWriter::ToText(opened.Simulation()), saved);
    QVERIFY(!opened.Simulation().IsRunning());
    QCOMPARE(main.ReplicationLevelTrackBar->Position(), 70);
    QCOMPARE(main.UpdateRatioTrackBar->Position(), 30);
    QCOMPARE(main.ReplicaSynchronizationTrackBar->Position(), 80);
    QCOMPARE(program.Settings.ReplicationThreshold, 30.0);
    QVERIFY(program.Settings.SelfOrganizationEnabled);
    QCOMPARE(main.soSpeedButton->Hint(), QString("Disable Self-Organization|"));
    QVERIFY(main.soSpeedButton->Down());
    QCOMPARE(main.RunSelfOrganizationItem->text(), QString("Disable &Self-Organization"));
    QVERIFY(!main.FileSaveItem->isEnabled());
  }

  // A file that cannot be opened shows one message naming the file and the problem, opens no
  // window and changes nothing of the program.
  void ABrokenDesignOpensNothing() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    const std::string before = TDesignWriter::ToText(window.Simulation());
    const struct {
      const char* File;
      const char* Problem;
    } cases[] = {
        {"link-to-missing-node.net",
         "network.links[0].b: link 1 ends at node 7, which does not exist"},
        // The JSON library's own complaint never reaches the user without the file's name.
        {"number-beyond-double.net",
         "is not a network design (a number out of range at line 1, column 50)"},
    };
    for (const auto& item : cases) {
      const QString broken = QString(QUORLANE_DESIGN_FIXTURES) + "/broken/" + item.File;
      QString message;
      ChooseFile(broken, &message);
      main.FileOpenItemClick();
      QVERIFY(!TModalAnswerer::WasForced());
      QCOMPARE(message, broken + ": " + item.Problem);
      QCOMPARE(main.NetworkWindows().size(), std::size_t{1});
      QCOMPARE(&program.Active(), &window);
      QCOMPARE(TDesignWriter::ToText(window.Simulation()), before);
      QCOMPARE(main.ReplicationLevelTrackBar->Position(), 50);
    }
  }

  // Saving where no file can be made reports it; the window keeps its file and caption, Save
  // stays enabled and the file saved before is intact.
  void AFailedSaveKeepsSaveEnabledAndTheOldFile() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    const QString fileName = Folder.filePath("kept.net");
    ChooseFile(fileName);
    main.FileSaveAsItemClick();
    const QByteArray before = Contents(fileName);
    main.RunStartItemClick();
    TProgramFixture::Tick(window, 2);

    const QString nowhere = fileName + "/inside.net";  // a file is no folder
    QString message;
    ChooseFile(nowhere, &message);
    main.FileSaveAsItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(message, nowhere + ": cannot be saved (Not a directory)");
    QCOMPARE(window.Caption(), fileName);
    QVERIFY(main.FileSaveItem->isEnabled());
    QCOMPARE(Contents(fileName), before);
  }

  // Closing a window with unsaved changes asks first: Cancel keeps it, Save writes it, Discard
  // drops the changes; an unchanged window closes without a question.
  void ClosingAWindowAsksAboutUnsavedChanges() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    main.RunStartItemClick();
    TProgramFixture::Tick(window, 3);
    main.RunStartItemClick();  // stopped, so the timer changes nothing while the dialogs are open

    QString question;
    AnswerMessage(QMessageBox::Cancel, &question);
    main.FileCloseItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(question, QString("Save the changes to the new network before closing?"));
    QCOMPARE(main.NetworkWindows().size(), std::size_t{1});

    const QString fileName = Folder.filePath("closed.net");
    TModalAnswerer::AnswerNextModal([=](QWidget& box) {
      ChooseFile(fileName);
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Save)->click();
    });
    const std::string last = TDesignWriter::ToText(window.Simulation());
    main.FileCloseItemClick();
    QTest::qWait(0);
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY(main.NetworkWindows().empty());
    QCOMPARE(Contents(fileName), QByteArray::fromStdString(last));

    main.FileNewItemClick();
    main.FileCloseItemClick();  // nothing changed: no question
    QTest::qWait(0);
    QVERIFY(main.NetworkWindows().empty());

    main.FileNewItemClick();
    main.NetworkAddNodeItemClick();
    AnswerMessage(QMessageBox::Discard);
    main.FileCloseItemClick();
    QTest::qWait(0);
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY(main.NetworkWindows().empty());
  }

  // With several untitled windows the question names the one it means by its number in the
  // Window menu; a window with a file is named by its caption.
  void TheQuestionNamesTheWindow() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    main.NetworkAddNodeItemClick();
    main.FileNewItemClick();
    main.NetworkAddNodeItemClick();
    QString question;
    AnswerMessage(QMessageBox::Cancel, &question);
    main.FileCloseItemClick();
    QCOMPARE(question, QString("Save the changes to the new network in window 2 before closing?"));
    main.ActivateNetworkWindow(*main.NetworkWindows().front());
    AnswerMessage(QMessageBox::Cancel, &question);
    main.FileCloseItemClick();
    QCOMPARE(question, QString("Save the changes to the new network in window 1 before closing?"));

    const QString fileName = Folder.filePath("named.net");
    ChooseFile(fileName);
    main.FileSaveAsItemClick();
    main.NetworkAddNodeItemClick();
    AnswerMessage(QMessageBox::Cancel, &question);
    main.FileCloseItemClick();
    QCOMPARE(question, QString("Save the changes to \"%1\" before closing?").arg(fileName));
    QVERIFY(!TModalAnswerer::WasForced());
  }

  // Closing the program asks for every window with unsaved changes; Cancel keeps it running.
  void ClosingTheProgramAsksAboutUnsavedChanges() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    main.NetworkAddNodeItemClick();
    AnswerMessage(QMessageBox::Cancel);
    QVERIFY(!main.close());
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY(main.isVisible());
    QCOMPARE(main.NetworkWindows().size(), std::size_t{1});

    AnswerMessage(QMessageBox::Discard);
    QVERIFY(main.close());
    QVERIFY(!TModalAnswerer::WasForced());
  }

 private:
  QTemporaryDir Folder;
};

QTEST_MAIN(DesignsFileCommandsTest)
#include "designs_file_commands_test.moc"
