#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About": the program's name, version and purpose on a raised panel in the tooltip colour.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
  QLabel* Copyright;
  QPushButton* OKButton;
};
