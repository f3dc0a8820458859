#include "ui/editors/rule_panel.h"

#include <QComboBox>
#include <QLabel>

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
    combo->setGeometry(55, 8 + 21 * k - 2, 70, 21);
    // Only a choice by the user writes the table; loading the lists from the model does not.
    connect(combo, &QComboBox::activated, this, [this] { emit Changed(); });
    ComboBoxes[k] = combo;

    auto* label = new QLabel(QString::fromLatin1(PremiseCaptions[k]), this);
    label->setGeometry(8, 8 + 21 * k, 45, 13);
    label->setBuddy(combo);
    RuleLabels[k] = label;
  }
  hide();
}
