/*
 * Answers modal dialogs from timer callbacks, which still run while a dialog's nested event loop
 * blocks the caller. Each request becomes a shared record that Poll hands from one single-shot
 * timer to the next: it waits for a new modal widget, answers it, then watches until it closes or
 * is forced shut. A forced close sets one flag shared by all requests, which WasForced reads and
 * clears.
 */
#include "ui/support/modal_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

bool Forced = false;

// Polls for the dialog, answers it once, and keeps watching it until it closes.
struct TPendingAnswer {
  TModalAnswerer::TAnswer Answer;
  // A QPointer turns null when its widget is destroyed, so neither pointer dangles between polls.
  QPointer<QWidget> Before;
  QPointer<QWidget> Dialog;
  bool Answered = false;
  QElapsedTimer Clock;
  int Timeout = 0;
};

void Poll(std::shared_ptr<TPendingAnswer> pending) {
  if (!pending->Answered) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != pending->Before && modal->isVisible()) {
      pending->Dialog = modal;
      pending->Answered = true;
      // The next poll is scheduled only after this returns, so an answer that blocks in a nested
      // dialog pauses its own watch.
      pending->Answer(*modal);
    } else if (pending->Clock.elapsed() > pending->Timeout) {
      return;  // no dialog came
    }
  } else if (pending->Dialog == nullptr || !pending->Dialog->isVisible()) {
    return;  // answered and closed
  } else if (pending->Clock.elapsed() > 2 * pending->Timeout) {
    Forced = true;
    if (auto* dialog = qobject_cast<QDialog*>(pending->Dialog.data())) {
      dialog->reject();
    } else {
      pending->Dialog->close();
    }
    return;
  }
  QTimer::singleShot(5, [pending] { Poll(pending); });
}

}  // namespace

void TModalAnswerer::AnswerNextModal(TAnswer answer, int timeoutMilliseconds) {
  auto pending = std::make_shared<TPendingAnswer>();
  pending->Answer = std::move(answer);
  pending->Before = QApplication::activeModalWidget();
  pending->Timeout = timeoutMilliseconds;
  pending->Clock.start();
  QTimer::singleShot(0, [pending] { Poll(pending); });
}

void TModalAnswerer::AcceptNextModal() {
  AnswerNextModal([](QWidget& dialog) {
    if (auto* modal = qobject_cast<QDialog*>(&dialog)) modal->accept();
  });
}

void TModalAnswerer::RejectNextModal() {
  AnswerNextModal([](QWidget& dialog) {
    if (auto* modal = qobject_cast<QDialog*>(&dialog)) modal->reject();
  });
}

void TModalAnswerer::EscapeNextModal() {
  AnswerNextModal([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
}

void TModalAnswerer::AnswerNextMessage(QMessageBox::StandardButton button, QString* text) {
  // The pointer is captured, so the string must still exist when the answer runs.
  AnswerNextModal([=](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    // On failure QVERIFY returns from the lambda, leaving the dialog open until the timeout closes
    // it.
    QVERIFY(box != nullptr);
    if (text != nullptr) *text = box->text();
    box->button(button)->click();
  });
}

bool TModalAnswerer::WasForced() {
  const bool forced = Forced;
  Forced = false;
  return forced;
}
