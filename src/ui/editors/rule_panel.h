#pragma once

#include <QFrame>
#include <QStringList>
#include <array>

class QComboBox;
class QLabel;

// The pop-up rule table of one fuzzy stage: nine rows, one per rule in rule order, each a
// label naming the premise ("L   &&  M": low first input and medium second input) and a
// drop-down list holding the rule's output term. Hidden until its plot is clicked.
class TRulePanel : public QFrame {
  Q_OBJECT

 public:
  static constexpr int RuleCount = 9;

  // outputTerms: the names of the stage's output terms, in term order.
  TRulePanel(int stage, const QStringList& outputTerms, QWidget* parent);

  std::array<QLabel*, RuleCount> RuleLabels{};
  std::array<QComboBox*, RuleCount> ComboBoxes{};

  // Rule k (0..8) as text, premise and the output term its list shows: "Low & Medium -> High".
  QString RuleText(int rule) const;

 signals:
  // The user chose an item in one of the lists.
  void Changed();
};
