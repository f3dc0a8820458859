#include "ui/designs/recovery_offer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "design/error.h"
#include "design/loaded.h"
#include "design/reader.h"
#include "ui/designs/autosave.h"
#include "ui/designs/recovery_folder.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace {

const QString Title = "Quorlane";

struct TCandidate {
  TRecoveryFolder* Folder = nullptr;
  TRecoveryFolder::TSnapshot Snapshot;
  TLoadedDesign Design;
  bool SavedSince = false;
};

std::string LocalPath(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

// The design of a file as JSON without the program-wide random state and partition turn,
// which other windows' runs move on; nothing when the file is no such document.
std::optional<nlohmann::json> Comparable(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  nlohmann::json document = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  if (auto program = document.find("program"); program != document.end() && program->is_object()) {
    program->erase("random_state");
    program->erase("partition_turn");
  }
  return document;
}

// The window was saved with exactly this work just before its instance ended.
bool MatchesItsFile(const TRecoveryFolder::TSnapshot& snapshot) {
  if (snapshot.FileName.isEmpty()) return false;
  const std::optional<nlohmann::json> recovered = Comparable(snapshot.DesignPath);
  const std::optional<nlohmann::json> saved = Comparable(snapshot.FileName);
  return recovered && saved && *recovered == *saved;
}

QString Describe(const TCandidate& candidate) {
  const QString when = QLocale().toString(candidate.Snapshot.Written, QLocale::ShortFormat);
  const QString name = candidate.Snapshot.FileName.isEmpty()
                           ? QString("a new network")
                           : QString("\"%1\"").arg(candidate.Snapshot.FileName);
  QString line = QString("%1, as of %2").arg(name, when);
  if (candidate.SavedSince) line += "; the file has been saved since";
  return line;
}

QMessageBox::StandardButton AskToRestore(QWidget* parent,
                                         const std::vector<TCandidate>& candidates) {
  QStringList lines;
  for (const TCandidate& candidate : candidates) lines << "    " + Describe(candidate);
  const bool one = candidates.size() == 1;
  const QString windows =
      one ? QString("one window") : QString("%1 windows").arg(candidates.size());
  QMessageBox box(QMessageBox::Question, Title,
                  QString("Quorlane ended without saving the work in %1:\n\n%2\n\nRestore %3?")
                      .arg(windows, lines.join('\n'), one ? QString("it") : QString("them")),
                  QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.button(QMessageBox::Yes)->setText("&Restore");
  box.button(QMessageBox::Cancel)->setText("&Later");
  box.setInformativeText(
      "Discard deletes the recovered work; Later keeps it and asks again at the next start.");
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowDamaged(QWidget* parent, const QStringList& problems) {
  QMessageBox box(QMessageBox::Warning, Title,
                  QString("Some recovered work could not be read:\n\n%1").arg(problems.join('\n')),
                  QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

std::vector<TChildForm*> TRecoveryOffer::Run(TMainForm& mainForm, TAutosave* autosave,
                                             const QString& root) {
  std::vector<std::unique_ptr<TRecoveryFolder>> folders = TRecoveryFolder::ClaimAbandoned(root);
  std::vector<TCandidate> candidates;
  QStringList damaged;
  for (const std::unique_ptr<TRecoveryFolder>& folder : folders) {
    for (const TRecoveryFolder::TSnapshot& snapshot : folder->Snapshots()) {
      TCandidate candidate;
      try {
        candidate.Design = TDesignReader::Load(LocalPath(snapshot.DesignPath), mainForm.Settings(),
                                               mainForm.RandomSource());
      } catch (const TDesignError& error) {
        const QString keptAs = folder->SetAside(snapshot);
        damaged << QFile::decodeName(error.what()) +
                       (keptAs.isEmpty() ? QString() : QString(" (kept as %1)").arg(keptAs));
        continue;
      }
      if (MatchesItsFile(snapshot)) {
        folder->Remove(snapshot.Slot);
        continue;
      }
      candidate.Folder = folder.get();
      candidate.Snapshot = snapshot;
      const QFileInfo file(snapshot.FileName);
      candidate.SavedSince =
          !snapshot.FileName.isEmpty() && file.exists() && file.lastModified() > snapshot.Written;
      candidates.push_back(std::move(candidate));
    }
  }

  std::vector<TChildForm*> restored;
  QMessageBox::StandardButton answer = QMessageBox::Discard;
  if (!candidates.empty()) answer = AskToRestore(&mainForm, candidates);
  if (answer == QMessageBox::Yes) {
    for (TCandidate& candidate : candidates) {
      const QString& fileName = candidate.Snapshot.FileName;
      candidate.Design.ApplyProgramState(mainForm.Settings(), mainForm.RandomSource());
      mainForm.ShowProgramSettings();
      TChildForm* window = mainForm.CreateNetworkWindow(fileName);
      window->LoadNetwork(fileName, candidate.Design);
      window->Document.MarkChanged();
      mainForm.UpdateMenuItems();
      window->RepaintViews();
      restored.push_back(window);
    }
  }
  if (!damaged.isEmpty()) ShowDamaged(&mainForm, damaged);

  // The recovered work stays where it is until it is safe elsewhere: in this instance's
  // recovery folder, or dropped by the user.
  const bool takenOver = answer == QMessageBox::Discard ||
                         (answer == QMessageBox::Yes && autosave != nullptr && autosave->SaveNow());
  if (takenOver) {
    for (const std::unique_ptr<TRecoveryFolder>& folder : folders) folder->RemoveAll();
  }
  return restored;
}
