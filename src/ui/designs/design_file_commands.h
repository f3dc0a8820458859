#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <optional>

#include "design/loaded.h"

class QWidget;
class TDecisionModelFactory;
class TRandom;
class TSimulation;
struct TSimulationSettings;

// The desktop program's side of reading and writing designs: the file system work of the core
// with the one message box the user sees when it fails.
class TDesignFileCommands {
 public:
  // Reads the design in fileName on the program's settings and random source (changing
  // neither), its fragments to have their decision models made by decisionModels. A file that
  // cannot be opened shows one message box naming the file and the problem and gives nothing.
  static std::optional<TLoadedDesign> Open(
      QWidget* parent, const QString& fileName, TSimulationSettings& settings, TRandom& random,
      std::shared_ptr<const TDecisionModelFactory> decisionModels);
  // Writes the design to fileName, replacing the file only once the new design is complete.
  // A failure shows one message box naming the file and the problem and returns false.
  static bool Save(QWidget* parent, const TSimulation& simulation, const QString& fileName);
  // Asks whether to save the changes of a window before it closes: Save, Discard or Cancel.
  // The window is named as the question shows it ("the new network", a quoted file name).
  static QMessageBox::StandardButton AskToSaveChanges(QWidget* parent, const QString& windowName);
};
