/*
 * Wraps the core's design reader and writer for the desktop: file names go in as bytes in the file
 * system's encoding, and a TDesignError becomes one modal warning plus an empty result or false.
 * Other exceptions pass on to the caller. The question asked before a window closes only reports
 * the button chosen; it saves nothing itself.
 */
#include "ui/designs/design_file_commands.h"

#include <QFile>
#include <QWidget>

#include "design/error.h"
#include "design/reader.h"
#include "design/writer.h"
#include "ui/toolkit/dialog_frame.h"

namespace {

const QString Title = "Quorlane";

std::string LocalPath(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

void ShowProblem(QWidget* parent, const TDesignError& error) {
  // The error text can hold a file name in the bytes LocalPath made, so it is decoded with the
  // matching call.
  QMessageBox box(QMessageBox::Warning, Title, QFile::decodeName(error.what()), QMessageBox::Ok,
                  parent);
  UseFixedDialogFrame(&box, false);
  box.exec();
}

}  // namespace

std::optional<TLoadedDesign> TDesignFileCommands::Open(
    QWidget* parent, const QString& fileName, TSimulationSettings& settings, TRandom& random,
    std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  try {
    return TDesignReader::Load(LocalPath(fileName), settings, random, std::move(decisionModels));
  } catch (const TDesignError& error) {
    ShowProblem(parent, error);
    return std::nullopt;
  }
}

bool TDesignFileCommands::Save(QWidget* parent, const TSimulation& simulation,
                               const QString& fileName) {
  try {
    TDesignWriter::Save(simulation, LocalPath(fileName));
    return true;
  } catch (const TDesignError& error) {
    ShowProblem(parent, error);
    return false;
  }
}

QMessageBox::StandardButton TDesignFileCommands::AskToSaveChanges(QWidget* parent,
                                                                  const QString& windowName) {
  QMessageBox box(QMessageBox::Question, Title,
                  QString("Save the changes to %1 before closing?").arg(windowName),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  UseFixedDialogFrame(&box, false);
  box.setDefaultButton(QMessageBox::Save);
  // Escape or closing the box counts as Cancel, so a dismissed question is not taken as Discard.
  box.setEscapeButton(QMessageBox::Cancel);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
