/*
 * Shows one node's values and writes them back on OK. Each showing reloads the controls from Node,
 * and the change handlers only update labels, so Cancel drops the processor and capacity settings.
 * New fragments are merely counted while the dialog is open and made on OK, whereas a new link is
 * created as soon as the shared link dialog is accepted and stays even after Cancel here.
 * OnNetworkChanged, if set, is called after either kind of change.
 */
#include "ui/dialogs/node_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>
#include <memory>

#include "design/format.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/network_edits.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/utilization_colour.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/shape.h"
#include "ui/toolkit/up_down.h"
#include "ui/toolkit/widget_style.h"

namespace {

const TFontSpec DialogFont{"MS Sans Serif", 8, clBlack, false, false};
const TFontSpec TitleFont{"MS Sans Serif", 8, clBlack, true, false};

// New fragments stop where the node's ids end or where a saved design could not hold them.
constexpr TDesignCapacity DesignCapacity{DesignFormat::MaximumFragmentsPerNode,
                                         DesignFormat::MaximumClusters};

// Why no more fragments can be made, when a design's bounds are the reason; empty otherwise.
QString LimitText(TFragmentLimit limit) {
  switch (limit) {
    case TFragmentLimit::FragmentsOnNode:
      return QString("A design holds at most %1 fragments on a node")
          .arg(DesignFormat::MaximumFragmentsPerNode);
    case TFragmentLimit::ClustersInNetwork:
      return QString("A design holds at most %1 clusters, and a new fragment brings %2")
          .arg(DesignFormat::MaximumClusters)
          .arg(TFragment::InitialClusters);
    // Callers take the empty text as "nothing to explain": the button then gets no hint and OK
    // shows no message.
    default:
      return {};
  }
}

QLabel* ValueLabel(QWidget* parent, const QString& text, int left, int top, int width) {
  QLabel* label = MakeLabel(parent, text, left, top, width, 13, DialogFont);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, int left, int top) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(left, top, 64, 21);
  // A read-only edit can still take the focus, unlike a disabled one; showEvent relies on this for
  // IdEdit.
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

// The arrows step through powers of two: position 0 is 1 processor, 3 is 8 and 16 is 65536.
int ProcessorsOf(int position) {
  return static_cast<int>(std::pow(2.0, position));
}

// The inverse of ProcessorsOf for powers of two: 8 goes to 4, 2, 1, which is 3 halvings. Other
// counts round down, as 6 goes to 3, 1 and gives 2, the position of 4 processors. Counts of 1 or
// less give 0.
int HalvingsOf(int processors) {
  int halvings = 0;
  while (processors > 1) {
    processors /= 2;
    ++halvings;
  }
  return halvings;
}

}  // namespace

// The link dialog is held by reference, not owned, so it must outlive this dialog.
TNodeDialog::TNodeDialog(TLinkDialog& linkDialog, QWidget* parent)
    : QDialog(parent), LinkDialog(linkDialog) {
  setWindowTitle("Node");
  UseFixedDialogFrame(this);
  setModal(true);
  setFixedSize(280, 316);
  SetWidgetFont(this, DialogFont);

  IdLabel = MakeLabel(this, "&Id", 12, 16, 130, 13, DialogFont);
  IdEdit = ReadOnlyEdit(this, 150, 12);

  NumberOfProcessorsLabel = MakeLabel(this, "&Number Of Processors", 12, 44, 130, 13, DialogFont);
  NumberOfProcessorsEdit = ReadOnlyEdit(this, 150, 40);
  NumberOfProcessorsEdit->setText("1");
  NumberOfProcessorsUpDown = new TUpDown(this, 0, 16, 0);
  // Flush with the edit it steps, whose right edge is at 150 + 64 = 214.
  NumberOfProcessorsUpDown->setGeometry(214, 40, 17, 21);

  FragmentsLabel = MakeLabel(this, "&Fragments", 12, 78, 70, 13, DialogFont);
  FragmentsCountLabel = ValueLabel(this, "0", 90, 78, 30);
  AddNewFragmentBitBtn = new QPushButton(" Add New &Fragment", this);
  AddNewFragmentBitBtn->setGeometry(136, 72, 130, 25);

  LinksLabel = MakeLabel(this, "&Links", 12, 108, 70, 13, DialogFont);
  LinksCountLabel = ValueLabel(this, "0", 90, 108, 30);
  AddNewLinkBitBtn = new QPushButton(" Add New &Link", this);
  AddNewLinkBitBtn->setGeometry(136, 102, 130, 25);

  ProcessorLabel = MakeLabel(this, "&Processor", 12, 140, 100, 13, TitleFont);
  ProcessorCapacityLabel = MakeLabel(this, "&Capacity", 24, 160, 64, 13, DialogFont);
  ProcessorCapacityScrollBar = new TScrollBar(this, 0, 100, 0);
  ProcessorCapacityScrollBar->setGeometry(92, 158, 132, 17);
  ProcessorCapacityPositionLabel = ValueLabel(this, "0%", 228, 160, 38);
  ProcessorUtilizationLabel = MakeLabel(this, "&Utilization", 24, 182, 64, 13, DialogFont);
  ProcessorUtilizationShape = new TShape(this);
  ProcessorUtilizationShape->setGeometry(92, 181, 132, 15);
  ProcessorUtilizationPositionLabel = ValueLabel(this, "0%", 228, 182, 38);

  StorageLabel = MakeLabel(this, "&Storage", 12, 208, 100, 13, TitleFont);
  StorageCapacityLabel = MakeLabel(this, "&Capacity", 24, 228, 64, 13, DialogFont);
  StorageCapacityScrollBar = new TScrollBar(this, 0, 100, 0);
  StorageCapacityScrollBar->setGeometry(92, 226, 132, 17);
  StorageCapacityPositionLabel = ValueLabel(this, "0%", 228, 228, 38);
  StorageUtilizationLabel = MakeLabel(this, "&Utilization", 24, 250, 64, 13, DialogFont);
  StorageUtilizationShape = new TShape(this);
  StorageUtilizationShape->setGeometry(92, 249, 132, 15);
  StorageUtilizationPositionLabel = ValueLabel(this, "0%", 228, 250, 38);

  OkBitBtn = new QPushButton("OK", this);
  OkBitBtn->setGeometry(56, 280, 75, 25);
  OkBitBtn->setDefault(true);
  CancelBitBtn = new QPushButton("Cancel", this);
  CancelBitBtn->setGeometry(148, 280, 75, 25);
  // Cancel leaves Enter to OK. The two Add buttons keep the auto-default that buttons in a dialog
  // have, so Enter presses them while they have the focus.
  CancelBitBtn->setAutoDefault(false);

  IdLabel->setBuddy(IdEdit);
  NumberOfProcessorsLabel->setBuddy(NumberOfProcessorsUpDown);
  FragmentsLabel->setBuddy(AddNewFragmentBitBtn);
  LinksLabel->setBuddy(AddNewLinkBitBtn);
  ProcessorLabel->setBuddy(ProcessorCapacityScrollBar);
  ProcessorCapacityLabel->setBuddy(ProcessorCapacityScrollBar);
  // The utilization shapes only display, so their labels lead to the capacity bar of the same
  // group.
  ProcessorUtilizationLabel->setBuddy(ProcessorCapacityScrollBar);
  StorageLabel->setBuddy(StorageCapacityScrollBar);
  StorageCapacityLabel->setBuddy(StorageCapacityScrollBar);
  StorageUtilizationLabel->setBuddy(StorageCapacityScrollBar);

  // Connected last, because the handlers use labels, bars and edits that must all exist by then.
  NumberOfProcessorsUpDown->OnClick = [this] { NumberOfProcessorsUpDownClick(); };
  ProcessorCapacityScrollBar->OnChange = [this] { ProcessorCapacityScrollBarChange(); };
  StorageCapacityScrollBar->OnChange = [this] { StorageCapacityScrollBarChange(); };
  connect(AddNewFragmentBitBtn, &QPushButton::clicked, this,
          [this] { AddNewFragmentBitBtnClick(); });
  connect(AddNewLinkBitBtn, &QPushButton::clicked, this, [this] { AddNewLinkBitBtnClick(); });
  connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TNodeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  // Every showing starts on the first control, so Enter means OK and never the button the
  // last showing ended on.
  IdEdit->setFocus(Qt::OtherFocusReason);
}

void TNodeDialog::FormShow() {
  if (Node == nullptr) return;
  // Forgets fragments counted in an earlier showing that ended with Cancel. This has to come
  // before ShowFragmentRoom, which compares the count with the room.
  NewFragmentCount = 0;
  IdEdit->setText(QString::number(Node->Id));
  ShowFragmentRoom(FragmentRoom(*Node, DesignCapacity));
  FragmentsCountLabel->setText(QString::number(Node->Fragments().size()));
  LinksCountLabel->setText(QString::number(Node->Links().size()));
  // Shows the node's own count, even one that is no power of two; the text follows the arrows only
  // once they are clicked.
  NumberOfProcessorsEdit->setText(QString::number(Node->Processors));
  NumberOfProcessorsUpDown->SetPosition(HalvingsOf(Node->Processors));
  ProcessorCapacityScrollBar->SetPosition(Node->ProcessorCapacity());
  // Called directly because a bar that already stands at the new position does not report a
  // change, and the label would keep its old text.
  ProcessorCapacityScrollBarChange();
  ShowProcessorUtilization(static_cast<int>(Node->ProcessorUtilization));
  StorageCapacityScrollBar->SetPosition(Node->StorageCapacity());
  StorageCapacityScrollBarChange();
  ShowStorageUtilization(static_cast<int>(Node->StorageUtilization));
}

void TNodeDialog::NumberOfProcessorsUpDownClick() {
  NumberOfProcessorsEdit->setText(
      QString::number(ProcessorsOf(NumberOfProcessorsUpDown->Position())));
}

void TNodeDialog::ProcessorCapacityScrollBarChange() {
  ProcessorCapacityPositionLabel->setText(QString::number(ProcessorCapacityScrollBar->Position()) +
                                          "%");
}

void TNodeDialog::StorageCapacityScrollBarChange() {
  StorageCapacityPositionLabel->setText(QString::number(StorageCapacityScrollBar->Position()) +
                                        "%");
}

void TNodeDialog::ShowFragmentRoom(const TFragmentRoom& room) {
  // The counted fragments do not exist yet, so the room still includes their places. With room for
  // 3, the button stays enabled after two clicks and is disabled after the third, with the limit
  // as its hint if a design's bounds are the reason.
  const bool more = NewFragmentCount < room.Count;
  AddNewFragmentBitBtn->setEnabled(more);
  SetHint(AddNewFragmentBitBtn, more ? QString() : LimitText(room.Limit));
}

void TNodeDialog::AddNewFragmentBitBtnClick() {
  if (Node == nullptr) {
    AddNewFragmentBitBtn->setEnabled(false);
    return;
  }
  // Asked again at each click, since the network can change while the dialog is open.
  const TFragmentRoom room = FragmentRoom(*Node, DesignCapacity);
  if (NewFragmentCount < room.Count) {
    ++NewFragmentCount;
    // Counts on from the label's own text, so it shows existing and promised fragments together: 4
    // on the node and two clicks give 6.
    FragmentsCountLabel->setText(QString::number(FragmentsCountLabel->text().toInt() + 1));
  }
  // The same room is now compared with the raised count, which disables the button as soon as the
  // last place is taken.
  ShowFragmentRoom(room);
}

void TNodeDialog::AddNewLinkBitBtnClick() {
  // A link needs a second node to lead to, so with fewer than two the click does nothing.
  if (Node == nullptr || Node->Network() == nullptr || Node->Network()->NodeCount() < 2) return;
  TNetwork& network = *Node->Network();
  TNode* const node = Node;
  // Passing this node's index fixes the first end: the link dialog selects it and disables that
  // list.
  LinkDialog.PrepareForAdding(network, network.NodeIndex(node));
  if (LinkDialog.exec() != QDialog::Accepted) return;
  // The dialog may have been open for a while: the ends are taken from the network as it is now.
  if (AddLink(network, LinkDialog.NewLink()) == nullptr) return;
  // Reached only when a link was really made; a cancelled dialog or a null result from AddLink
  // leaves the count alone.
  LinksCountLabel->setText(QString::number(LinksCountLabel->text().toInt() + 1));
  if (OnNetworkChanged) OnNetworkChanged();
}

void TNodeDialog::OkBitBtnClick() {
  int missing = 0;
  TFragmentLimit limit = TFragmentLimit::None;
  if (Node != nullptr) {
    Node->SetProcessors(ProcessorsOf(NumberOfProcessorsUpDown->Position()));
    Node->SetProcessorCapacity(ProcessorCapacityScrollBar->Position());
    Node->SetStorageCapacity(StorageCapacityScrollBar->Position());
    // Comes after the three setters, so that it works with all of the new values at once.
    Node->UpdateCapacity();
    // Self-organization may have used some of the room while the dialog was open.
    const TFragmentRoom made = AddFragments(*Node, NewFragmentCount, DesignCapacity);
    // With 5 fragments asked for and room for only 3, made.Count is 3 and 2 are reported as
    // missing.
    missing = NewFragmentCount - made.Count;
    limit = made.Limit;
    // The request has been dealt with, so a further OK must not make the same fragments again.
    NewFragmentCount = 0;
  }
  // Closes the dialog before the warning appears, which is why the message box below takes this
  // dialog's parent as its own.
  accept();
  // Runs on every OK with a node, whether or not a value differs, and before the warning, so
  // listeners need not wait for the user to dismiss it.
  if (Node != nullptr && OnNetworkChanged) OnNetworkChanged();
  const QString reason = LimitText(limit);
  // Both conditions are needed: a shortfall for a reason that has no text is passed over without a
  // message.
  if (missing > 0 && !reason.isEmpty()) {
    QMessageBox box(
        QMessageBox::Warning, "Node",
        QString("%1 of the new fragments could not be made. %2.").arg(missing).arg(reason),
        QMessageBox::Ok, parentWidget());
    box.setObjectName("FragmentLimitBox");
    UseFixedDialogFrame(&box, false);
    box.exec();
  }
}

// Only changes the display, never the node. Callers pass a whole percentage, with any fraction
// already cut off.
void TNodeDialog::ShowProcessorUtilization(int u) {
  ProcessorUtilizationShape->SetBrushColour(NodeUtilizationColour(u));
  ProcessorUtilizationPositionLabel->setText(QString::number(u) + "%");
}

void TNodeDialog::ShowStorageUtilization(int u) {
  StorageUtilizationShape->SetBrushColour(NodeUtilizationColour(u));
  StorageUtilizationPositionLabel->setText(QString::number(u) + "%");
}
