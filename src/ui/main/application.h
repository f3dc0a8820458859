#pragma once

#include <QApplication>
#include <QString>

// The application object of the desktop program. An exception that escapes an event handler
// is shown in a message box and the program goes on, as the toolkit's standard error display
// does; it never ends the program with the user's work.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  static constexpr const char* HelpFileName = "Quorlane.hlp";

  TApplication(int& argc, char** argv);

  QString HelpFile() const { return Help; }
  bool notify(QObject* receiver, QEvent* event) override;
  // Shows an error that escaped an event handler or the start-up.
  static void ShowException(const QString& message);

 private:
  QString Help;
};
