#include "ui/editors/rule_panel.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/widget_style.h"

namespace {

// "&&" shows as one "&": the labels are buddies of their lists, so they read mnemonics.
const char* const PremiseCaptions[TRulePanel::RuleCount] = {"L   &&  L", "L   &&  M", "L   &&  H",
                                                            "M  &&  L",  "M  &&  M",  "M  &&  H",
                                                            "H  &&  L",  "H  &&  M",  "H  &&  H"};

}  // namespace

TRulePanel::TRulePanel(int stage, const QStringList& outputTerms, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("Panel%1%1%1").arg(stage));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  resize(132, 200);
  SetWidgetColour(this, clBtnFace());
  for (int k = 0; k < RuleCount; ++k) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("ComboBox%1%2").arg(stage).arg(k + 1));
    combo->setEditable(false);
    combo->addItems(outputTerms);
    // 70 wide at x = 55, wider and further left where the face that stands in for the
    // window's own needs more room for "VeryHigh", so no term is cut off.
    const int width = std::min(std::max(70, combo->sizeHint().width()), 80);
    combo->setGeometry(std::min(55, 130 - width), 8 + 21 * k - 2, width, 21);
    // Only a choice by the user writes the table; loading the lists from the model does not.
    connect(combo, &QComboBox::activated, this, [this] { emit Changed(); });
    ComboBoxes[k] = combo;

    auto* label = new QLabel(QString::fromLatin1(PremiseCaptions[k]), this);
    label->setGeometry(8, 8 + 21 * k, combo->x() - 10, 13);
    label->setBuddy(combo);
    RuleLabels[k] = label;
  }
  hide();
}

QString TRulePanel::RuleText(int rule) const {
  static const char* const Terms[3] = {"Low", "Medium", "High"};
  const QString output =
      rule >= 0 && rule < RuleCount ? ComboBoxes[rule]->currentText() : QString();
  return QStringLiteral("%1 & %2 -> %3")
      .arg(QLatin1String(Terms[(rule / 3) % 3]), QLatin1String(Terms[rule % 3]), output);
}
