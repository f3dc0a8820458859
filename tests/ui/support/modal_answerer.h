#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

// Answers modal dialogs from inside their event loop, so a test can call a command that
// shows one. AnswerNextModal schedules an answer for the next modal widget that opens (one
// other than the modal widget active when it is called): the answer runs once on it, with the
// dialog shown and its event loop running, and should close it (click OK or Cancel, press
// Escape). An answer may schedule the next answer before opening a nested dialog.
//
// Should no modal widget appear within the timeout, nothing happens. A modal widget that is
// still open once the safety timeout of the answer has passed is rejected so the test cannot
// hang; WasForced() then reports it.
class TModalAnswerer {
 public:
  using TAnswer = std::function<void(QWidget& dialog)>;

  static void AnswerNextModal(TAnswer answer, int timeoutMilliseconds = 5000);
  // Common answers.
  static void AcceptNextModal();
  static void RejectNextModal();
  static void EscapeNextModal();
  // The next modal is a message box: its text is kept in text (when given), button is clicked.
  static void AnswerNextMessage(QMessageBox::StandardButton button, QString* text = nullptr);
  // Whether any answer had to close its dialog by force since the last call.
  static bool WasForced();
};
