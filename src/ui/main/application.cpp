/*
 * Sets up the application object and wraps event delivery, so that an exception leaving a handler
 * ends in a message box.
 */
#include "ui/main/application.h"
#include "ui/toolkit/dialog_frame.h"

#include <QMessageBox>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Quorlane");
  Help = HelpFileName;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException("An unknown error occurred.");
  }
  // Reached only after an exception: the event is reported to Qt as not handled.
  return false;
}

void TApplication::ShowException(const QString& message) {
  QMessageBox box(QMessageBox::Critical, "Quorlane", message, QMessageBox::Ok);
  UseFixedDialogFrame(&box, false);
  box.exec();
}
