// Unsaved work kept for recovery: the autosave interval, the snapshots of changed windows and
// their removal once a window is saved, closed or the program ends cleanly; the offer to
// restore what a crashed instance left behind; and the designs named on the command line.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "design/writer.h"
#include "model/network.h"
#include "simulation/simulation.h"
#include "ui/designs/autosave.h"
#include "ui/designs/recovery_folder.h"
#include "ui/designs/recovery_offer.h"
#include "ui/designs/start_up_designs.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/program_fixture.h"

namespace {

constexpr int Hour = 60 * 60 * 1000;

QByteArray Contents(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void Write(const QString& fileName, const QByteArray& contents) {
  QFile file(fileName);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(contents), contents.size());
}

QByteArray DesignText(const TChildForm& window) {
  return QByteArray::fromStdString(TDesignWriter::ToText(window.Simulation()));
}

// The window's own part of a design text; the program-wide part is the last opened design's.
std::string WindowPart(const QByteArray& design) {
  const nlohmann::json document = nlohmann::json::parse(design.toStdString());
  return document["simulation"].dump() + document["network"].dump();
}

int NodeCount(const TChildForm& window) {
  return static_cast<int>(window.Simulation().Network->NodeCount());
}

std::unique_ptr<TRecoveryFolder> MakeFolder(const QString& root) {
  QString error;
  std::unique_ptr<TRecoveryFolder> folder = TRecoveryFolder::Create(root, error);
  if (!folder) qWarning("%s", qUtf8Printable(error));
  return folder;
}

// The folder as a crashed instance leaves it: its lock file names a process that is gone.
void LeaveAsCrashed(std::unique_ptr<TRecoveryFolder> folder) {
  const QString lockName = folder->Path() + ".lock";
  folder.reset();
  QProcess gone;
  gone.start("sleep", {"0"});
  QVERIFY(gone.waitForStarted());
  const qint64 pid = gone.processId();
  QVERIFY(gone.waitForFinished());
  Write(lockName, QByteArray::number(pid) + "\nquorlane\n" + QSysInfo::machineHostName().toUtf8() +
                      "\n" + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
}

}  // namespace

class DesignsRecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Root = std::make_unique<QTemporaryDir>();
    QVERIFY(Root->isValid());
    RecoveryRoot = Root->filePath("recovery");
  }

  // Every interval the windows with unsaved changes are written to the recovery folder, as
  // designs, never over their own files; unchanged windows leave nothing there.
  void ChangedWindowsAreWrittenEveryInterval() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    std::unique_ptr<TRecoveryFolder> owned = MakeFolder(RecoveryRoot);
    QVERIFY(owned != nullptr);
    TRecoveryFolder& folder = *owned;
    TAutosave autosave(main, std::move(owned), 20);
    QCOMPARE(autosave.Interval(), 20);
    QCOMPARE(TAutosave::DefaultInterval, 60000);

    QTest::qWait(100);
    QVERIFY(folder.Snapshots().empty());

    TChildForm& untitled = program.Active();
    main.NetworkAddNodeItemClick();
    QTRY_COMPARE(folder.Snapshots().size(), std::size_t{1});
    QCOMPARE(folder.Snapshots()[0].FileName, QString());
    QCOMPARE(Contents(folder.Snapshots()[0].DesignPath), DesignText(untitled));

    // The next interval writes the next state.
    main.NetworkAddNodeItemClick();
    QTRY_COMPARE(Contents(folder.Snapshots()[0].DesignPath), DesignText(untitled));

    // A window opened from a file: its snapshot names the file, which stays as it was.
    const QString fileName = Root->filePath("own.net");
    QVERIFY(QFile::copy(QString(QUORLANE_DESIGN_FIXTURES) + "/small.net", fileName));
    const QByteArray original = Contents(fileName);
    TChildForm* opened = main.OpenDesign(fileName);
    QVERIFY(opened != nullptr);
    main.NetworkAddNodeItemClick();
    QTRY_COMPARE(folder.Snapshots().size(), std::size_t{2});
    QCOMPARE(folder.Snapshots()[1].FileName, fileName);
    QTRY_COMPARE(Contents(folder.Snapshots()[1].DesignPath), DesignText(*opened));
    QCOMPARE(Contents(fileName), original);
  }

  // A snapshot goes as soon as its window is saved or closed without saving, and the whole
  // folder on a clean exit.
  void SnapshotsGoOnceTheWorkIsSavedOrDropped() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    std::unique_ptr<TRecoveryFolder> owned = MakeFolder(RecoveryRoot);
    QVERIFY(owned != nullptr);
    TRecoveryFolder& folder = *owned;
    const QString folderPath = folder.Path();
    TAutosave autosave(main, std::move(owned), Hour);

    const QString fileName = Root->filePath("saved.net");
    QVERIFY(QFile::copy(QString(QUORLANE_DESIGN_FIXTURES) + "/small.net", fileName));
    TChildForm* saved = main.OpenDesign(fileName);
    QVERIFY(saved != nullptr);
    main.NetworkAddNodeItemClick();
    main.FileNewItemClick();
    TChildForm& dropped = program.Active();
    main.NetworkAddNodeItemClick();
    QVERIFY(autosave.SaveNow());
    QCOMPARE(folder.Snapshots().size(), std::size_t{2});

    main.ActivateNetworkWindow(*saved);
    main.FileSaveItemClick();
    QCOMPARE(folder.Snapshots().size(), std::size_t{1});
    QCOMPARE(Contents(fileName), DesignText(*saved));

    main.ActivateNetworkWindow(dropped);
    TModalAnswerer::AnswerNextMessage(QMessageBox::Discard);
    main.FileCloseItemClick();
    QTest::qWait(0);
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY(folder.Snapshots().empty());

    // A saved window that changes again is kept again; the clean exit removes everything.
    main.ActivateNetworkWindow(*saved);
    main.NetworkAddNodeItemClick();
    QVERIFY(autosave.SaveNow());
    QCOMPARE(folder.Snapshots().size(), std::size_t{1});
    autosave.Finish();
    QVERIFY(!QFileInfo::exists(folderPath));
    QVERIFY(!QFileInfo::exists(folderPath + ".lock"));
  }

  // After a crash the next start offers the work back. Restored windows show as changed,
  // under their files' names; a snapshot that cannot be read is counted and named in the same
  // question, by the design it belonged to, and moved aside with the record of that design; one
  // that matches its file is dropped; the crashed instance's folder goes once the work is taken
  // over.
  void TheNextStartOffersTheWorkOfACrashedInstance() {
    const QString titled = Root->filePath("titled.net");
    const QString unchanged = Root->filePath("unchanged.net");
    const QString lost = Root->filePath("lost.net");
    QByteArray titledWork;
    QByteArray untitledWork;
    QString crashedPath;
    {
      TProgramFixture crashed;
      TMainForm& main = *crashed.MainForm;
      std::unique_ptr<TRecoveryFolder> folder = MakeFolder(RecoveryRoot);
      QVERIFY(folder != nullptr);
      crashedPath = folder->Path();
      main.NetworkAddNodeItemClick();
      untitledWork = DesignText(crashed.Active());
      QVERIFY(folder->Write(1, crashed.Active().Simulation(), QString()).isEmpty());

      QVERIFY(QFile::copy(QString(QUORLANE_DESIGN_FIXTURES) + "/small.net", titled));
      TChildForm* window = main.OpenDesign(titled);
      QVERIFY(window != nullptr);
      main.NetworkAddNodeItemClick();
      titledWork = DesignText(*window);
      QVERIFY(folder->Write(2, window->Simulation(), titled).isEmpty());

      // Saved just before the crash: the snapshot is the file.
      main.FileNewItemClick();
      TDesignWriter::Save(crashed.Active().Simulation(), unchanged.toStdString());
      QVERIFY(folder->Write(3, crashed.Active().Simulation(), unchanged).isEmpty());

      Write(QDir(crashedPath).filePath("window-4.net"), "{\"format\": \"quorlane-network-");
      Write(QDir(crashedPath).filePath("window-4.origin"), "{\"file\": \"" + lost.toUtf8() + "\"}");
      Write(QDir(crashedPath).filePath("window-5.net"), "[]");
      LeaveAsCrashed(std::move(folder));
    }

    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    std::unique_ptr<TRecoveryFolder> own = MakeFolder(RecoveryRoot);
    QVERIFY(own != nullptr);
    TRecoveryFolder& ownFolder = *own;
    TAutosave autosave(main, std::move(own), Hour);
    QString question;
    TModalAnswerer::AnswerNextModal([&](QWidget& box) {
      auto* messageBox = qobject_cast<QMessageBox*>(&box);
      QVERIFY(messageBox != nullptr);
      question = messageBox->text();
      messageBox->button(QMessageBox::Yes)->click();
    });
    const std::vector<TChildForm*> restored = TRecoveryOffer::Run(main, &autosave, RecoveryRoot);
    QVERIFY(!TModalAnswerer::WasForced());

    // Every window whose work was kept is counted, the unreadable ones before anything is
    // restored, by the design they belonged to and not by their place in the recovery folder.
    QVERIFY2(question.startsWith("Quorlane ended without saving the work in 4 windows:\n\n"),
             qPrintable(question));
    QVERIFY(question.contains("a new network, as of "));
    QVERIFY(question.contains('"' + titled + '"'));
    QVERIFY(!question.contains("unchanged.net"));
    QVERIFY(!question.contains("saved since"));
    QVERIFY(!question.contains(QDir(crashedPath).filePath("window-")));
    const QString damaged =
        QDir(RecoveryRoot).filePath("damaged/" + QFileInfo(crashedPath).fileName());
    QVERIFY2(question.contains("\n\nThe work of 2 of them cannot be read:\n\n    \"" + lost +
                               "\", as of "),
             qPrintable(question));
    QVERIFY2(question.contains(": is not JSON") || question.contains(": is not a network design"),
             qPrintable(question));
    QVERIFY(question.contains("; kept as " + damaged + "-window-4.net\n"));
    QVERIFY(question.contains("; kept as " + damaged + "-window-5.net\n"));
    QVERIFY2(question.endsWith("\n\nRestore the 2 that can be read?"), qPrintable(question));
    // The record of the design each belonged to goes with it.
    QVERIFY(QFileInfo::exists(damaged + "-window-4.net"));
    QCOMPARE(Contents(damaged + "-window-4.origin"), "{\"file\": \"" + lost.toUtf8() + "\"}");
    QVERIFY(QFileInfo::exists(damaged + "-window-5.net"));

    QCOMPARE(restored.size(), std::size_t{2});
    QCOMPARE(restored[0]->Caption(), QString());
    QVERIFY(restored[0]->Document.IsUntitled());
    QCOMPARE(WindowPart(DesignText(*restored[0])), WindowPart(untitledWork));
    QCOMPARE(restored[1]->Caption(), titled);
    QCOMPARE(restored[1]->Document.FileName(), titled);
    QCOMPARE(DesignText(*restored[1]), titledWork);
    for (TChildForm* window : restored) QVERIFY(window->HasUnsavedChanges());
    QCOMPARE(main.ActiveNetworkWindow(), restored[1]);
    QVERIFY(main.FileSaveItem->isEnabled());

    // The work is in this instance's folder now, and the crashed instance's folder is gone.
    QCOMPARE(ownFolder.Snapshots().size(), std::size_t{2});
    QVERIFY(!QFileInfo::exists(crashedPath));
    QVERIFY(!QFileInfo::exists(crashedPath + ".lock"));
    QVERIFY(TRecoveryOffer::Run(main, &autosave, RecoveryRoot).empty());

    // Closing a restored window asks before its work is dropped.
    QString closing;
    TModalAnswerer::AnswerNextMessage(QMessageBox::Discard, &closing);
    main.FileCloseItemClick();
    QTest::qWait(0);
    QCOMPARE(closing, "Save the changes to \"" + titled + "\" before closing?");
    QCOMPARE(ownFolder.Snapshots().size(), std::size_t{1});
  }

  // Later keeps the work for the next start, Discard deletes it; a file saved after the work
  // was kept is pointed out. A running instance's folder is never offered.
  void LaterKeepsTheWorkAndDiscardDeletesIt() {
    const QString fileName = Root->filePath("edited.net");
    QString crashedPath;
    {
      TProgramFixture crashed;
      std::unique_ptr<TRecoveryFolder> folder = MakeFolder(RecoveryRoot);
      QVERIFY(folder != nullptr);
      crashedPath = folder->Path();
      TDesignWriter::Save(crashed.Active().Simulation(), fileName.toStdString());
      crashed.MainForm->NetworkAddNodeItemClick();
      QVERIFY(folder->Write(1, crashed.Active().Simulation(), fileName).isEmpty());
      LeaveAsCrashed(std::move(folder));
    }
    // The file was saved again after the work was kept.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();

    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    std::unique_ptr<TRecoveryFolder> running = MakeFolder(RecoveryRoot);
    QVERIFY(running != nullptr);
    QVERIFY(running->Write(1, program.Active().Simulation(), QString()).isEmpty());

    QString question;
    TModalAnswerer::AnswerNextMessage(QMessageBox::Cancel, &question);
    QVERIFY(TRecoveryOffer::Run(main, nullptr, RecoveryRoot).empty());
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY2(question.contains("one window"), qPrintable(question));
    QVERIFY(question.contains('"' + fileName + "\", as of "));
    QVERIFY(question.endsWith("Restore it?"));
    QVERIFY(question.contains("; the file has been saved since"));
    QCOMPARE(main.NetworkWindows().size(), std::size_t{1});
    QVERIFY(QFileInfo::exists(QDir(crashedPath).filePath("window-1.net")));

    // Asked again at the next start; Discard deletes it; the running instance keeps its own.
    TModalAnswerer::AnswerNextMessage(QMessageBox::Discard, &question);
    QVERIFY(TRecoveryOffer::Run(main, nullptr, RecoveryRoot).empty());
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY(question.contains("one window"));
    QVERIFY(!QFileInfo::exists(crashedPath));
    QCOMPARE(running->Snapshots().size(), std::size_t{1});
    QCOMPARE(main.NetworkWindows().size(), std::size_t{1});

    // Nothing left to offer: no question at all.
    bool asked = false;
    TModalAnswerer::AnswerNextModal(
        [&](QWidget& box) {
          asked = true;
          static_cast<QDialog&>(box).reject();
        },
        200);
    QVERIFY(TRecoveryOffer::Run(main, nullptr, RecoveryRoot).empty());
    QTest::qWait(250);
    QVERIFY(!asked);
  }

  // Restored work stays in the crashed instance's folder until this instance has it safe; a
  // file named on the command line whose work was just restored does not open a second time.
  void RestoredWorkStaysUntilItIsSafeElsewhere() {
    const QString fileName = Root->filePath("kept.net");
    QString crashedPath;
    {
      TProgramFixture crashed;
      std::unique_ptr<TRecoveryFolder> folder = MakeFolder(RecoveryRoot);
      QVERIFY(folder != nullptr);
      crashedPath = folder->Path();
      TDesignWriter::Save(crashed.Active().Simulation(), fileName.toStdString());
      crashed.MainForm->NetworkAddNodeItemClick();
      QVERIFY(folder->Write(1, crashed.Active().Simulation(), fileName).isEmpty());
      LeaveAsCrashed(std::move(folder));
    }

    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    std::unique_ptr<TRecoveryFolder> own = MakeFolder(RecoveryRoot);
    QVERIFY(own != nullptr);
    // This instance cannot write its snapshots: its folder has become a file.
    QVERIFY(QDir(own->Path()).removeRecursively());
    Write(own->Path(), "not a folder");
    TAutosave autosave(main, std::move(own), Hour);

    TModalAnswerer::AnswerNextMessage(QMessageBox::Yes);
    QVERIFY(TStartUpDesigns::Open(main, &autosave, RecoveryRoot, {fileName}));
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(main.NetworkWindows().size(), std::size_t{2});
    QCOMPARE(program.Active().Caption(), fileName);
    QVERIFY(program.Active().HasUnsavedChanges());
    QVERIFY(!autosave.SaveNow());
    QVERIFY(QFileInfo::exists(QDir(crashedPath).filePath("window-1.net")));
  }

  // A snapshot is read with care: an origin that names a device or a pipe as the window's file,
  // or that is a pipe or a link to a device itself, neither blocks the start nor fills the
  // memory; the work is offered as it is (the file cannot be compared with it).
  void CraftedSnapshotsNeitherBlockNorExhaustTheStart() {
    const QString fifo = Root->filePath("pipe.net");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QString crashedPath;
    {
      TProgramFixture crashed;
      std::unique_ptr<TRecoveryFolder> folder = MakeFolder(RecoveryRoot);
      QVERIFY(folder != nullptr);
      crashedPath = folder->Path();
      crashed.MainForm->NetworkAddNodeItemClick();
      for (int slot = 1; slot <= 4; ++slot) {
        QVERIFY(folder->Write(slot, crashed.Active().Simulation(), QString()).isEmpty());
      }
      LeaveAsCrashed(std::move(folder));
    }
    const QDir crashedFolder(crashedPath);
    Write(crashedFolder.filePath("window-1.origin"), "{\"file\": \"/dev/zero\"}");
    Write(crashedFolder.filePath("window-2.origin"), "{\"file\": \"" + fifo.toUtf8() + "\"}");
    QVERIFY(QFile::remove(crashedFolder.filePath("window-3.origin")));
    QVERIFY(::mkfifo(QFile::encodeName(crashedFolder.filePath("window-3.origin")).constData(),
                     0600) == 0);
    QVERIFY(QFile::remove(crashedFolder.filePath("window-4.origin")));
    QVERIFY(QFile::link("/dev/zero", crashedFolder.filePath("window-4.origin")));

    TProgramFixture program;
    QString question;
    TModalAnswerer::AnswerNextMessage(QMessageBox::Cancel, &question);
    QVERIFY(TRecoveryOffer::Run(*program.MainForm, nullptr, RecoveryRoot).empty());
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY2(question.contains("4 windows"), qPrintable(question));
    QVERIFY(question.contains("\"/dev/zero\", as of "));
    QVERIFY(question.contains('"' + fifo + "\", as of "));
    QCOMPARE(question.count("a new network, as of "), 2);
  }

  // The recovery folders are real folders of the user's own: a symbolic link in place of the
  // recovery folder or of its damaged/ folder (to a folder everyone shares, say) is not used,
  // and the folder it points to keeps its permissions.
  void LinkedRecoveryFoldersAreNotUsed() {
    const QString shared = Root->filePath("shared");
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const auto mode = [](const QString& path) {
      struct stat status {};
      return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                       : 0u;
    };

    QVERIFY(QFile::link(shared, RecoveryRoot));
    QString error;
    QVERIFY(TRecoveryFolder::Create(RecoveryRoot, error) == nullptr);
    QCOMPARE(error,
             RecoveryRoot + ": cannot be used (it is a symbolic link, not a folder of its own)");
    QCOMPARE(mode(shared), 01777u);
    QVERIFY(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // Nothing is claimed through the link.
    QVERIFY(QDir(shared).mkpath("someone-elses"));
    QVERIFY(TRecoveryFolder::ClaimAbandoned(RecoveryRoot).empty());
    QVERIFY(!QFileInfo::exists(shared + "/someone-elses.lock"));
    QVERIFY(QFile::remove(RecoveryRoot));

    // damaged/ as a link: the unreadable work stays in its folder and is said to.
    QString crashedPath;
    {
      std::unique_ptr<TRecoveryFolder> folder = MakeFolder(RecoveryRoot);
      QVERIFY(folder != nullptr);
      crashedPath = folder->Path();
      LeaveAsCrashed(std::move(folder));
    }
    Write(QDir(crashedPath).filePath("window-1.net"), "damaged");
    QVERIFY(QFile::link(shared, QDir(RecoveryRoot).filePath("damaged")));
    TProgramFixture program;
    QString message;
    TModalAnswerer::AnswerNextMessage(QMessageBox::Ok, &message);
    QVERIFY(TRecoveryOffer::Run(*program.MainForm, nullptr, RecoveryRoot).empty());
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY2(message.startsWith("Quorlane ended without saving the work in one window, but it "
                                "cannot be read:\n\n    a new network, as of "),
             qPrintable(message));
    QVERIFY2(message.endsWith("; left in its recovery folder"), qPrintable(message));
    QCOMPARE(mode(shared), 01777u);
    QVERIFY(QFileInfo::exists(QDir(crashedPath).filePath("window-1.net")));
  }

  // `quorlane FILE...`: each file opens as File > Open opens it, with the same message for a
  // file that cannot be read; file URLs and relative names are understood.
  void TheCommandLineOpensEachDesign() {
    QCOMPARE(TStartUpDesigns::FileName("file:///tmp/two%20words.net"),
             QString("/tmp/two words.net"));
    QCOMPARE(TStartUpDesigns::FileName("a/../b.net"), QDir::current().filePath("b.net"));
    QCOMPARE(TStartUpDesigns::FileName("/x/./y.net"), QString("/x/y.net"));

    const QString good = QString(QUORLANE_DESIGN_FIXTURES) + "/small.net";
    const QString broken = QString(QUORLANE_DESIGN_FIXTURES) + "/broken/link-to-missing-node.net";
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    QString message;
    TModalAnswerer::AnswerNextMessage(QMessageBox::Ok, &message);
    QVERIFY(TStartUpDesigns::Open(main, nullptr, QString(), {broken, good}));
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(message, broken + ": network.links[0].b: link 1 ends at node 7, which does not exist");
    QCOMPARE(main.NetworkWindows().size(), std::size_t{2});
    TChildForm& opened = program.Active();
    QCOMPARE(opened.Caption(), good);
    QVERIFY(!opened.HasUnsavedChanges());
    QCOMPARE(DesignText(opened), Contents(good));
  }

  // At start-up the designs take the place of New; when none opens, New runs as always.
  void TheStartUpOpensTheDesignsInPlaceOfNew() {
    const QString good = QString(QUORLANE_DESIGN_FIXTURES) + "/small.net";
    const QString missing = Root->filePath("missing.net");
    for (const QStringList& files : {QStringList{good}, QStringList{missing}}) {
      TSimulationSettings settings;
      TRandom random;
      TMainForm main(settings, random);
      main.SetFirstShowCommand(
          [&] { return TStartUpDesigns::Open(main, nullptr, QString(), files); });
      QString message;
      if (files[0] == missing) TModalAnswerer::AnswerNextMessage(QMessageBox::Ok, &message);
      main.show();
      QTRY_COMPARE(main.NetworkWindows().size(), std::size_t{1});
      QTest::qWait(20);
      QVERIFY(!TModalAnswerer::WasForced());
      QCOMPARE(main.NetworkWindows().size(), std::size_t{1});
      TChildForm& window = *main.ActiveNetworkWindow();
      if (files[0] == good) {
        QCOMPARE(window.Caption(), good);
      } else {
        QVERIFY2(message.startsWith(missing + ": "), qPrintable(message));
        QCOMPARE(window.Caption(), QString());
        QCOMPARE(NodeCount(window), 6);
      }
    }
  }

 private:
  std::unique_ptr<QTemporaryDir> Root;
  QString RecoveryRoot;
};

QTEST_MAIN(DesignsRecoveryTest)
#include "designs_recovery_test.moc"
