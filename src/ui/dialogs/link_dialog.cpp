/*
 * Lets the user enter a new link or change an existing one in the same dialog, with the Link
 * pointer as the switch: null means adding. One of the two Prepare methods has to run before each
 * showing; the show event then fills in the values, and the change handlers keep labels and chosen
 * ends up to date. On OK an edited link is written to directly, while for a new one the dialog
 * only closes and the caller collects the entries with NewLink. End nodes are handled as positions
 * in the network's node list, not as ids.
 */
#include "ui/dialogs/link_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "ui/dialogs/utilization_colour.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/shape.h"
#include "ui/toolkit/widget_style.h"

namespace {

const TFontSpec DialogFont{"MS Sans Serif", 8, clBlack, false, false};
const TFontSpec TitleFont{"MS Sans Serif", 8, clBlack, true, false};

// Right-aligned, so the percent signs stay in one column as the numbers grow. The labels end at
// 208 + 36 = 244, level with the right edge of the type list (80 + 164).
QLabel* PercentLabel(QWidget* parent, int left, int top) {
  QLabel* label = MakeLabel(parent, "0%", left, top, 36, 13, DialogFont);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

TLinkDialog::TLinkDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Link");
  UseFixedDialogFrame(this);
  setModal(true);
  setFixedSize(264, 226);
  SetWidgetFont(this, DialogFont);

  FromLabel = MakeLabel(this, "&From", 12, 16, 60, 13, DialogFont);
  Node_a_ComboBox = new QComboBox(this);
  Node_a_ComboBox->setGeometry(80, 12, 60, 21);
  ToLabel = MakeLabel(this, "&To", 152, 16, 30, 13, DialogFont);
  Node_b_ComboBox = new QComboBox(this);
  Node_b_ComboBox->setGeometry(184, 12, 60, 21);

  TypeLabel = MakeLabel(this, "&Type", 12, 46, 60, 13, DialogFont);
  TypeComboBox = new QComboBox(this);
  TypeComboBox->setGeometry(80, 42, 164, 21);
  TypeComboBox->addItems({"Local Area Network", "Wide Area Network"});
  // Adding items to an empty combo box selects the first one; this takes the selection back so
  // that no type is preset.
  TypeComboBox->setCurrentIndex(-1);

  DelayLabel = MakeLabel(this, "&Delay", 12, 78, 60, 13, DialogFont);
  DelayScrollBar = new TScrollBar(this, 1, 50, 19);
  DelayScrollBar->setGeometry(80, 76, 122, 17);
  DelayPositionLabel = PercentLabel(this, 208, 78);

  BandwidthLabel = MakeLabel(this, "&Bandwidth", 12, 108, 100, 13, TitleFont);
  CapacityLabel = MakeLabel(this, "&Capacity", 24, 130, 56, 13, DialogFont);
  CapacityScrollBar = new TScrollBar(this, 20, 100, 20);
  CapacityScrollBar->setGeometry(80, 128, 122, 17);
  CapacityPositionLabel = PercentLabel(this, 208, 130);

  UtilizationLabel = MakeLabel(this, "&Utilization", 24, 156, 56, 13, DialogFont);
  UtilizationShape = new TShape(this);
  UtilizationShape->setGeometry(80, 155, 122, 15);
  UtilizationPositionLabel = PercentLabel(this, 208, 156);

  OkBitBtn = new QPushButton("&Ok", this);
  OkBitBtn->setGeometry(44, 190, 75, 25);
  OkBitBtn->setDefault(true);
  OkBitBtn->setAutoDefault(true);
  CancelBitBtn = new QPushButton("&Cancel", this);
  CancelBitBtn->setGeometry(144, 190, 75, 25);
  // Without auto-default, Cancel does not become the Enter button when it gets the focus; Enter
  // still means Ok.
  CancelBitBtn->setAutoDefault(false);

  FromLabel->setBuddy(Node_a_ComboBox);
  ToLabel->setBuddy(Node_b_ComboBox);
  TypeLabel->setBuddy(TypeComboBox);
  DelayLabel->setBuddy(DelayScrollBar);
  BandwidthLabel->setBuddy(CapacityScrollBar);
  CapacityLabel->setBuddy(CapacityScrollBar);
  // The shape beside this label only displays a value, so the label's shortcut key moves the focus
  // on to the Ok button.
  UtilizationLabel->setBuddy(OkBitBtn);

  // The activated signal comes only from a choice by the user. Setting an index in code, as the
  // fill and prepare methods do, does not run these handlers.
  connect(Node_a_ComboBox, &QComboBox::activated, this, [this] { Node_a_ComboBoxChange(); });
  connect(Node_b_ComboBox, &QComboBox::activated, this, [this] { Node_b_ComboBoxChange(); });
  connect(TypeComboBox, &QComboBox::activated, this, [this] { TypeComboBoxChange(); });
  DelayScrollBar->OnChange = [this] { DelayScrollBarChange(); };
  CapacityScrollBar->OnChange = [this] { CapacityScrollBarChange(); };
  connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The row of a node in either list is its place in Nodes(), which is why rows and node indexes are
// interchangeable here. With the ids 4, 7 and 9, choosing "7" gives index 1.
void TLinkDialog::FillEndLists(const TNetwork& network) {
  for (QComboBox* list : {Node_a_ComboBox, Node_b_ComboBox}) {
    list->clear();
    for (const auto& node : network.Nodes()) list->addItem(QString::number(node->Id));
    list->setCurrentIndex(-1);
  }
}

// Showing the dialog in adding mode leaves the ends and the type alone, so whatever the last use
// left in them has to be cleared here. A fixedNodeA of -1 serves twice: it selects nothing in the
// first list and leaves that list enabled.
void TLinkDialog::PrepareForAdding(const TNetwork& network, int fixedNodeA) {
  Link = nullptr;
  NodeAIndex = fixedNodeA;
  NodeBIndex = -1;
  FillEndLists(network);
  Node_a_ComboBox->setCurrentIndex(fixedNodeA);
  Node_a_ComboBox->setEnabled(fixedNodeA < 0);
  Node_b_ComboBox->setEnabled(true);
  TypeComboBox->setCurrentIndex(-1);
  DelayScrollBar->SetPosition(5);
  CapacityScrollBar->SetPosition(50);
}

// The type is the row in the type list, and it is -1 if the user chose none; the ends are likewise
// -1 until chosen.
TNewLink TLinkDialog::NewLink() const {
  return {NodeAIndex, NodeBIndex, TypeComboBox->currentIndex(), DelayScrollBar->Position(),
          CapacityScrollBar->Position()};
}

void TLinkDialog::PrepareForEditing(TLink& link) {
  // Only the pointer is kept, and it is used again on showing and on OK, so the link must live
  // until the dialog has closed.
  Link = &link;
  Node_a_ComboBox->setEnabled(false);
  Node_b_ComboBox->setEnabled(false);
}

void TLinkDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TLinkDialog::FormShow() {
  // A link that belongs to no network has no node list to show, so it gets the default values of
  // the other branch.
  if (Link != nullptr && Link->Network() != nullptr) {
    const TNetwork& network = *Link->Network();
    NodeAIndex = network.NodeIndex(Link->NodeA());
    NodeBIndex = network.NodeIndex(Link->NodeB());
    // Filling clears the selection in both lists, so the ends can only be selected afterwards.
    FillEndLists(network);
    Node_a_ComboBox->setCurrentIndex(NodeAIndex);
    Node_b_ComboBox->setCurrentIndex(NodeBIndex);
    // The type's value is used directly as the row, so the order of the items in the constructor
    // has to match the values of LAN and WAN. Any other value shows as a blank list.
    TypeComboBox->setCurrentIndex(Link->Type == TLink::LAN || Link->Type == TLink::WAN ? Link->Type
                                                                                       : -1);
    DelayScrollBar->SetPosition(Link->BaseDelayValue());
    CapacityScrollBar->SetPosition(Link->Capacity());
    // The cast drops a fraction instead of rounding: 79.9 shows as 79%.
    ShowUtilization(static_cast<int>(Link->Utilization));
  } else {
    DelayScrollBar->SetPosition(25);
    CapacityScrollBar->SetPosition(50);
    ShowUtilization(0);
  }
  // The labels show the positions even when a position did not change.
  DelayScrollBarChange();
  CapacityScrollBarChange();
}

void TLinkDialog::Node_a_ComboBoxChange() {
  const int chosen = Node_a_ComboBox->currentIndex();
  // Picking the node that the other list shows is turned down by blanking this list.
  if (chosen == Node_b_ComboBox->currentIndex()) {
    Node_a_ComboBox->setCurrentIndex(-1);
  } else {
    NodeAIndex = chosen;
  }
}

void TLinkDialog::Node_b_ComboBoxChange() {
  const int chosen = Node_b_ComboBox->currentIndex();
  if (chosen == Node_a_ComboBox->currentIndex()) {
    Node_b_ComboBox->setCurrentIndex(-1);
  } else {
    NodeBIndex = chosen;
  }
}

void TLinkDialog::DelayScrollBarChange() {
  DelayPositionLabel->setText(QString::number(DelayScrollBar->Position()) + "%");
}

void TLinkDialog::CapacityScrollBarChange() {
  CapacityPositionLabel->setText(QString::number(CapacityScrollBar->Position()) + "%");
}

void TLinkDialog::OkBitBtnClick() {
  // When adding, nothing is checked here; the caller has to deal with ends or a type of -1 in
  // NewLink.
  if (Link == nullptr) {
    accept();
    return;
  }
  // A blank end keeps the dialog open and the link untouched.
  if (Node_a_ComboBox->currentIndex() < 0 || Node_b_ComboBox->currentIndex() < 0) return;
  // The end lists are disabled while editing, so the chosen ends are the link's own.
  Link->SetType(TypeComboBox->currentIndex());
  Link->SetDelay(DelayScrollBar->Position());
  Link->SetCapacity(CapacityScrollBar->Position());
  accept();
}

void TLinkDialog::ShowUtilization(int u) {
  // The colour and the text come from the same whole number, so they cannot disagree.
  UtilizationShape->SetBrushColour(LinkUtilizationColour(u));
  UtilizationPositionLabel->setText(QString::number(u) + "%");
}
