#pragma once

// Finding and pressing a model editor's controls by their object names, for the model editor
// tests. A missing control ends the test at once with its name.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <QtTest>

template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

inline QString TextOf(QWidget& form, const char* name) {
  return Child<QLabel>(form, name)->text();
}

inline void Press(QWidget& form, const char* name, Qt::MouseButton button) {
  QTest::mousePress(Child<QWidget>(form, name), button, Qt::NoModifier, QPoint(3, 3));
}
