#include "ui/designs/recovery_offer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "design/error.h"
#include "design/file.h"
#include "design/loaded.h"
#include "design/quoted_text.h"
#include "design/reader.h"
#include "ui/designs/autosave.h"
#include "ui/designs/recovery_folder.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/toolkit/dialog_frame.h"

namespace {

const QString Title = "Quorlane";

struct TCandidate {
  TRecoveryFolder* Folder = nullptr;
  TRecoveryFolder::TSnapshot Snapshot;
  TLoadedDesign Design;
  bool SavedSince = false;
};

// A snapshot that cannot be read: what is wrong with it and where it was moved.
struct TDamaged {
  TRecoveryFolder::TSnapshot Snapshot;
  QString Problem;
  QString KeptAs;  // empty when it could not be moved
};

std::string LocalPath(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

// The design of a file as JSON without the program-wide random state and partition turn,
// which other windows' runs move on; nothing when the file is no such document. Read as a design
// is opened: only a regular file, and no more than a design may hold (the name comes from the
// recovery folder and may name a device or a pipe).
std::optional<nlohmann::json> Comparable(const QString& fileName) {
  std::string text;
  try {
    text = TDesignFile::ReadText(LocalPath(fileName));
  } catch (const TDesignError&) {
    return std::nullopt;
  }
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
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

// The work of a window as the user knows it: by the design it belonged to and its time.
QString Name(const TRecoveryFolder::TSnapshot& snapshot) {
  const QString when = QLocale().toString(snapshot.Written, QLocale::ShortFormat);
  const QString name = snapshot.FileName.isEmpty() ? QString("a new network")
                                                   : QString("\"%1\"").arg(snapshot.FileName);
  return QString("%1, as of %2").arg(name, when);
}

QString Describe(const TCandidate& candidate) {
  QString line = Name(candidate.Snapshot);
  if (candidate.SavedSince) line += "; the file has been saved since";
  return line;
}

QString Describe(const TDamaged& damaged) {
  QString line = Name(damaged.Snapshot) + ": " + damaged.Problem;
  line += damaged.KeptAs.isEmpty() ? QString("; left in its recovery folder")
                                   : QString("; kept as %1").arg(damaged.KeptAs);
  return line;
}

QString WindowCount(std::size_t count) {
  return count == 1 ? QString("one window") : QString("%1 windows").arg(count);
}

// What is wrong with a snapshot, without the name of its file in the recovery folder (the
// message names the work by the design it belonged to).
QString Problem(const TDesignError& error, const QString& designPath) {
  std::string problem = error.what();
  const std::string prefix = QuotedText::Path(LocalPath(designPath)) + ": ";
  if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
  return QFile::decodeName(problem.c_str());
}

// One question for all the work left behind, the work that cannot be read included, so the
// count is the count of windows whose work was kept.
QMessageBox::StandardButton AskToRestore(QWidget* parent, const std::vector<TCandidate>& candidates,
                                         const std::vector<TDamaged>& damaged) {
  QStringList lines;
  for (const TCandidate& candidate : candidates) lines << "    " + Describe(candidate);
  QStringList unreadable;
  for (const TDamaged& item : damaged) unreadable << "    " + Describe(item);
  const std::size_t count = candidates.size() + damaged.size();
  QString text = QString("Quorlane ended without saving the work in %1:\n\n%2")
                     .arg(WindowCount(count), lines.join('\n'));
  if (!damaged.empty()) {
    text += QString("\n\nThe work of %1 cannot be read:\n\n%2")
                .arg(damaged.size() == 1 ? QString("one of them")
                                         : QString("%1 of them").arg(damaged.size()),
                     unreadable.join('\n'));
  }
  const bool one = candidates.size() == 1;
  if (damaged.empty()) {
    text += QString("\n\nRestore %1?").arg(one ? QString("it") : QString("them"));
  } else {
    text += QString("\n\nRestore the %1 that can be read?")
                .arg(one ? QString("one") : QString::number(candidates.size()));
  }
  QMessageBox box(QMessageBox::Question, Title, text,
                  QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, parent);
  UseFixedDialogFrame(&box, false);
  box.button(QMessageBox::Yes)->setText("&Restore");
  box.button(QMessageBox::Cancel)->setText("&Later");
  box.setInformativeText(
      "Discard deletes the recovered work; Later keeps it and asks again at the next start.");
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Work was left behind, but none of it can be read.
void ShowDamaged(QWidget* parent, const std::vector<TDamaged>& damaged) {
  QStringList lines;
  for (const TDamaged& item : damaged) lines << "    " + Describe(item);
  QMessageBox box(QMessageBox::Warning, Title,
                  QString("Quorlane ended without saving the work in %1, but it cannot be "
                          "read:\n\n%2")
                      .arg(WindowCount(damaged.size()), lines.join('\n')),
                  QMessageBox::Ok, parent);
  UseFixedDialogFrame(&box, false);
  box.exec();
}

}  // namespace

std::vector<TChildForm*> TRecoveryOffer::Run(TMainForm& mainForm, TAutosave* autosave,
                                             const QString& root) {
  std::vector<std::unique_ptr<TRecoveryFolder>> folders = TRecoveryFolder::ClaimAbandoned(root);
  std::vector<TCandidate> candidates;
  std::vector<TDamaged> damaged;
  for (const std::unique_ptr<TRecoveryFolder>& folder : folders) {
    for (const TRecoveryFolder::TSnapshot& snapshot : folder->Snapshots()) {
      TCandidate candidate;
      try {
        candidate.Design = TDesignReader::Load(LocalPath(snapshot.DesignPath), mainForm.Settings(),
                                               mainForm.RandomSource(), mainForm.DecisionModels());
      } catch (const TDesignError& error) {
        damaged.push_back(
            {snapshot, Problem(error, snapshot.DesignPath), folder->SetAside(snapshot)});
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
  if (!candidates.empty()) {
    answer = AskToRestore(&mainForm, candidates, damaged);
  } else if (!damaged.empty()) {
    ShowDamaged(&mainForm, damaged);
  }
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

  // The recovered work stays where it is until it is safe elsewhere: in this instance's
  // recovery folder, or dropped by the user.
  const bool takenOver = answer == QMessageBox::Discard ||
                         (answer == QMessageBox::Yes && autosave != nullptr && autosave->SaveNow());
  if (takenOver) {
    for (const std::unique_ptr<TRecoveryFolder>& folder : folders) {
      // A snapshot that could not be moved aside stays with its folder.
      const bool holdsDamaged =
          std::any_of(damaged.begin(), damaged.end(), [&](const TDamaged& item) {
            return item.KeptAs.isEmpty() &&
                   item.Snapshot.DesignPath.startsWith(folder->Path() + "/");
          });
      if (!holdsDamaged) {
        folder->RemoveAll();
        continue;
      }
      for (const TCandidate& candidate : candidates) {
        if (candidate.Folder == folder.get()) folder->Remove(candidate.Snapshot.Slot);
      }
    }
  }
  return restored;
}
