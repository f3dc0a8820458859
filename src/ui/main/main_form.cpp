/*
 * Builds the program's main frame around an MDI area of network windows and decides what happens
 * when it is first shown and when it is closed. The constructor fills a table of callbacks through
 * which the network windows reach the frame, then makes the menus, the speed bar, the level bars,
 * the status bar and the dialogs. Menu items and speed buttons share the same parameterless
 * handlers, so a command runs the same code from either place. The first show either runs a
 * command set beforehand or opens a new network. Closing asks about unsaved networks one by one,
 * and the destructor deletes the network windows before the frame itself comes apart.
 */
#include "ui/main/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/network.h"
#include "simulation/simulation.h"
#include "ui/decisions/decision_view.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/frequencies_dialog.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/node_dialog.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/export/export_commands.h"
#include "ui/main/child_form.h"
#include "ui/main/network_sub_window.h"
#include "ui/toolkit/colour_conversion.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/track_bar.h"
#include "ui/toolkit/widget_style.h"

// The glyphs are compiled into the library; a static library needs its resources named once.
static void InitGlyphResources() {
  // The macro declares a function at the place where it is used, and Qt does not allow it inside a
  // namespace. This helper therefore has to stay outside the unnamed namespace below.
  Q_INIT_RESOURCE(glyphs);
}

namespace {

// Shared by the speed bar, the value labels of the level bars and the status panels; a change here
// alters the text width in fixed-size labels as well.
const TFontSpec BarFont{"MS Sans Serif", 8, clBlack, false, false};

// Appends an item to the menu, which owns the returned action. An empty shortcut leaves the action
// without a key, and an empty hint is passed on as it is.
QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                 const QString& hint) {
  QAction* action = menu->addAction(caption);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  SetHint(action, hint);
  return action;
}

}  // namespace

TMainForm::TMainForm(TSimulationSettings& settings, TRandom& random)
    : ProgramSettings(settings), ProgramRandom(random) {
  // Has to come before the first ":/glyphs/" path is read, which is the window icon below and then
  // the buttons in BuildSpeedBar. In a static build those pictures would otherwise not be found.
  InitGlyphResources();
  // A network window takes this table by value when it is made, so a callback filled in later
  // would not reach windows that already exist. The lambdas hold a bare this, which is why the
  // destructor removes the windows while the frame is still whole.
  WindowHost.MessageParent = this;
  WindowHost.DecisionModels = ProgramDecisionModels;
  WindowHost.MenusChanged = [this] { UpdateMenuItems(); };
  WindowHost.RunStopped = [this](TChildForm& window) { AutomaticStopOf(window); };
  WindowHost.KeyPressed = [this](char key) { return OperationKey(key); };
  // The windows ask through this hook, while closeEvent calls the same function directly when the
  // whole program closes. A change to the question affects both ways of closing.
  WindowHost.MayClose = [this](TChildForm& window) { return MayCloseNetworkWindow(window); };
  WindowHost.Closed = [this](TChildForm* window) { NetworkWindowClosed(window); };
  WindowHost.ActiveWindow = [this] { return ActiveNetworkWindow(); };
  // The panel number is an index into StatusPanels, 0 to 3 in the order BuildStatusBar makes them;
  // 3 is also where the hints appear.
  WindowHost.ShowStatus = [this](int panel, const QString& text) { SetStatusPanel(panel, text); };
  WindowHost.OpenNodeDialog = [this](TChildForm& window, TNode& node) { EditNode(window, node); };
  WindowHost.OpenLinkDialog = [this](TChildForm& window, TLink& link) { EditLink(window, link); };
  WindowHost.OpenMigrationEditor = [this](TFragment& fragment) { EditMigrationRules(fragment); };
  WindowHost.OpenReplicationEditor = [this](TFragment& fragment) {
    EditReplicationRules(fragment);
  };
  setWindowTitle("Quorlane");
  // With CustomizeWindowHint the title bar gets just the parts named here. The maximize button is
  // left out, in keeping with the fixed client area set at the end of the constructor.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QPixmap icon(":/glyphs/Quorlane.bmp");
  if (!icon.isNull()) {
    // The bottom left pixel gives the colour that becomes transparent; in a picture 32 pixels high
    // that is the pixel at (0, 31). The null check has to come first, as a picture that failed to
    // load has height 0 and would give row -1.
    icon.setMask(icon.createMaskFromColor(icon.toImage().pixelColor(0, icon.height() - 1)));
    setWindowIcon(QIcon(icon));
  }

  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  SpeedBar = new QFrame(client);
  static_cast<QFrame*>(SpeedBar)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SpeedBar->setFixedHeight(SpeedBarHeight);
  SetWidgetFont(SpeedBar, BarFont);
  MdiArea = new QMdiArea(client);
  // QMdiArea shows no scroll bars by default, and a network window moved past the edge could then
  // not be scrolled back into view.
  MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The frame's own colour is the tooltip colour; it shows between the network windows.
  MdiArea->setBackground(QBrush(ToQColor(clInfoBk())));
  layout->addWidget(SpeedBar);
  // The stretch of 1 gives the MDI area the height left over by the speed bar, whose own height is
  // fixed.
  layout->addWidget(MdiArea, 1);
  setCentralWidget(client);

  BuildMenus();
  BuildSpeedBar();
  BuildLevelTrackBars();
  BuildStatusBar();

  // The dialogs exist once for the whole run, made in this order.
  AboutBox = new TAboutBox(this);
  LinkDialog = new TLinkDialog(this);
  FrequenciesDialog = new TFrequenciesDialog(this);
  ThresholdsDialog = new TThresholdsDialog(this);
  // Takes the link dialog by reference, so LinkDialog has to be made before this line.
  NodeDialog = new TNodeDialog(*LinkDialog, this);
  ExportCommands = new TExportCommands(*this);

  // Qt also sends this signal with a null pointer when no network window is active any more, so
  // the argument is not always a window.
  connect(MdiArea, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* subWindow) { SubWindowActivated(subWindow); });

  // The client area is fixed; the menu bar comes on top of it.
  FitFrameToNetworkWindows();
  UpdateMenuItems();
}

// The order matters. The flag is set and the activation signal cut off first, because deleting a
// window makes the MDI area activate another, which would call back into a frame being taken down.
// subWindowList returns a copy, so deleting while looping over it is sound. The remaining pointers
// are cleared last because they refer to deleted windows.
TMainForm::~TMainForm() {
  ShuttingDown = true;
  disconnect(MdiArea, nullptr, this, nullptr);
  // The network windows go first, while the frame they report to is still whole.
  for (QMdiSubWindow* subWindow : MdiArea->subWindowList()) delete subWindow;
  OpenWindows.clear();
  Active = nullptr;
}

// Just stores the function; windows that already exist are not touched. It therefore belongs
// before the first show, which may open a new network at once.
void TMainForm::SetViewInstaller(std::function<void(TChildForm&)> installer) {
  ViewInstaller = std::move(installer);
}

void TMainForm::SetMigrationRulesEditor(TFragmentEditor editor) {
  MigrationRulesEditor = std::move(editor);
}

void TMainForm::SetReplicationRulesEditor(TFragmentEditor editor) {
  ReplicationRulesEditor = std::move(editor);
}

// Makes the items menu by menu and connects them at the end, once they exist. Commands that need a
// network start out disabled, because no network window is open at this point.
void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();

  FileMenu = bar->addMenu("&File");
  FileNewItem = AddItem(FileMenu, "&New", {}, "Create a new network");
  FileOpenItem = AddItem(FileMenu, "&Open...", {}, "Open an existing network");
  FileSaveItem =
      AddItem(FileMenu, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), "Save current network");
  FileSaveAsItem = AddItem(FileMenu, "Save &As...", {}, "Save current network under a new name");
  FileCloseItem =
      AddItem(FileMenu, "&Close", QKeySequence(Qt::CTRL | Qt::Key_F4), "Close current network");
  FileMenu->addSeparator();
  FilePrintItem =
      AddItem(FileMenu, "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P), "Print current network");
  FileMenu->addSeparator();
  FileExitItem =
      AddItem(FileMenu, "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4), "Exit this application");
  FileMenu->setDefaultAction(FileNewItem);
  FileSaveItem->setEnabled(false);
  FileSaveAsItem->setEnabled(false);
  FileCloseItem->setEnabled(false);
  FilePrintItem->setEnabled(false);

  EditMenu = bar->addMenu("&Edit");
  EditUndoItem =
      AddItem(EditMenu, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo the last action");
  EditRedoItem = AddItem(EditMenu, "&Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z),
                         "Cancel the last Undo");
  EditHistoryItem = AddItem(EditMenu, "&History...", QKeySequence(),
                            "Show the edits of the current network and go back or forward to any");
  EditMenu->addSeparator();
  EditNetworkMenu = EditMenu->addMenu("&Network");
  NetworkAddNodeItem = AddItem(EditNetworkMenu, "Add &Node", QKeySequence(Qt::CTRL | Qt::Key_N),
                               "Add a new node to the network");
  NetworkAddLinkItem = AddItem(EditNetworkMenu, "Add &Link...", QKeySequence(Qt::CTRL | Qt::Key_L),
                               "Add a new link between two nodes in the network");
  EditNetworkMenu->setDefaultAction(NetworkAddNodeItem);
  EditRepositoryMenu = EditMenu->addMenu("&Repository");
  RepositoryDataTypesItem =
      AddItem(EditRepositoryMenu, "&Data Types", QKeySequence(Qt::CTRL | Qt::Key_D),
              "Edit thr current repository's data types");
  EditMenu->addSeparator();
  EditDeleteItem =
      AddItem(EditMenu, "&Delete", QKeySequence(Qt::Key_Delete), "Delete the selected item");
  EditClearItem =
      AddItem(EditMenu, "C&lear", QKeySequence(Qt::CTRL | Qt::Key_Delete), "Clear current network");
  EditMenu->setDefaultAction(EditNetworkMenu->menuAction());
  // The style draws default items bold, but not a default submenu: its caption says so itself.
  QFont defaultFont = EditNetworkMenu->menuAction()->font();
  defaultFont.setBold(true);
  EditNetworkMenu->menuAction()->setFont(defaultFont);
  for (QAction* item : {EditUndoItem, EditRedoItem, NetworkAddNodeItem, NetworkAddLinkItem,
                        RepositoryDataTypesItem, EditDeleteItem, EditClearItem}) {
    item->setEnabled(false);
  }
  // Disables the title in the menu bar, so the menu cannot be opened at all, in addition to the
  // items disabled above.
  EditMenu->menuAction()->setEnabled(false);

  OptionsMenu = bar->addMenu("&Options");
  OptionsFrequenciesItem = AddItem(OptionsMenu, "&Frequencies...", QKeySequence(Qt::Key_F1), {});
  OptionsThresholdsItem = AddItem(OptionsMenu, "&Thresholds...", QKeySequence(Qt::Key_F2), {});
  OptionsMenu->addSeparator();
  OptionsMigrationRulesItem =
      AddItem(OptionsMenu, "&Migration Rules...", QKeySequence(Qt::Key_F3), {});
  OptionsReplicationRulesItem =
      AddItem(OptionsMenu, "&Replication Rules...", QKeySequence(Qt::Key_F4), {});
  OptionsMenu->addSeparator();
  OptionsDecisionsItem = AddItem(OptionsMenu, "&Decisions...", QKeySequence(Qt::SHIFT | Qt::Key_F3),
                                 "Why the selected fragment did what it did: its last decisions");
  OptionsMenu->setDefaultAction(OptionsFrequenciesItem);

  RunMenu = bar->addMenu("&Run");
  RunSingleFragmentItem = AddItem(RunMenu, "Multi &Fragment", QKeySequence(Qt::Key_F5), {});
  RunDemandsItem = AddItem(RunMenu, "Auto &Demands", QKeySequence(Qt::Key_F6), {});
  RunSameClusterDemandsItem =
      AddItem(RunMenu, "Different &Cluster Demands", QKeySequence(Qt::Key_F7), {});
  RunSelfOrganizationItem =
      AddItem(RunMenu, "Enable &Self-Organiztaion", QKeySequence(Qt::Key_F8), {});
  RunMenu->addSeparator();
  RunStartItem =
      AddItem(RunMenu, "&Start", QKeySequence(Qt::Key_F9), "Start the current network simulation");
  RunStopItem = AddItem(RunMenu, "Sto&p", QKeySequence(Qt::Key_Escape),
                        "Stop the current network simulation");
  RunMenu->addSeparator();
  RunMenu->setDefaultAction(RunStartItem);
  RunStartItem->setEnabled(false);
  RunStopItem->setEnabled(false);
  RunMenu->menuAction()->setEnabled(false);

  WindowMenu = bar->addMenu("&Window");
  WindowCascadeItem = AddItem(WindowMenu, "&Cascade", {}, "Cascade all windows");
  WindowTileHorizontalItem =
      AddItem(WindowMenu, "Tile &Horizontal", {}, "Tile open windows horizontally");
  WindowTileVerticalItem = AddItem(WindowMenu, "Tile &Vertical", {}, {});
  WindowMenu->addSeparator();
  WindowMinimizeAllItem = AddItem(WindowMenu, "&Minimize All", {}, "Minimize all open windows");
  WindowArrangeIconsItem = AddItem(WindowMenu, "&Arrange Icons", {}, "Arrange minimized windows");
  WindowMenu->setDefaultAction(WindowTileHorizontalItem);
  for (QAction* item : {WindowCascadeItem, WindowTileHorizontalItem, WindowTileVerticalItem,
                        WindowMinimizeAllItem, WindowArrangeIconsItem}) {
    item->setEnabled(false);
  }
  // Runs each time the menu is about to open, so its contents can be brought up to date at that
  // moment.
  connect(WindowMenu, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });

  HelpMenu = bar->addMenu("&Help");
  HelpAboutItem = AddItem(HelpMenu, "&About...", {}, "Show program information");
  HelpMenu->setDefaultAction(HelpAboutItem);

  // The triggered signal carries a checked flag, which the lambda drops so that handlers without
  // parameters fit. A handler thus learns nothing about which item called it. Naming this as the
  // context ends the connection when the form is destroyed.
  const auto bind = [this](QAction* action, void (TMainForm::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  bind(FileNewItem, &TMainForm::FileNewItemClick);
  bind(FileOpenItem, &TMainForm::FileOpenItemClick);
  bind(FileSaveItem, &TMainForm::FileSaveItemClick);
  bind(FileSaveAsItem, &TMainForm::FileSaveAsItemClick);
  bind(FileCloseItem, &TMainForm::FileCloseItemClick);
  bind(FilePrintItem, &TMainForm::FilePrintItemClick);
  bind(FileExitItem, &TMainForm::FileExitItemClick);
  bind(EditUndoItem, &TMainForm::EditUndoItemClick);
  bind(EditHistoryItem, &TMainForm::EditHistoryItemClick);
  bind(EditRedoItem, &TMainForm::EditRedoItemClick);
  bind(NetworkAddNodeItem, &TMainForm::NetworkAddNodeItemClick);
  bind(NetworkAddLinkItem, &TMainForm::NetworkAddLinkItemClick);
  bind(EditDeleteItem, &TMainForm::EditDeleteItemClick);
  bind(EditClearItem, &TMainForm::EditClearItemClick);
  bind(OptionsFrequenciesItem, &TMainForm::OptionsFrequenciesItemClick);
  bind(OptionsThresholdsItem, &TMainForm::OptionsThresholdsItemClick);
  bind(OptionsMigrationRulesItem, &TMainForm::OptionsMigrationRulesItemClick);
  bind(OptionsReplicationRulesItem, &TMainForm::OptionsReplicationRulesItemClick);
  bind(OptionsDecisionsItem, &TMainForm::OptionsDecisionsItemClick);
  // The next four items call the handlers of the matching speed buttons, so menu and button go
  // through one piece of code for each mode.
  bind(RunSingleFragmentItem, &TMainForm::SingleFragmentSpeedButtonClick);
  bind(RunDemandsItem, &TMainForm::DemandsSpeedButtonClick);
  bind(RunSameClusterDemandsItem, &TMainForm::SameClusterDemandsSpeedButtonClick);
  bind(RunSelfOrganizationItem, &TMainForm::soSpeedButtonClick);
  bind(RunStartItem, &TMainForm::RunStartItemClick);
  // Start, Stop and the run button share one handler without arguments, so it has to tell from the
  // state of the program whether to start or stop.
  bind(RunStopItem, &TMainForm::RunStartItemClick);
  bind(WindowCascadeItem, &TMainForm::WindowCascadeItemClick);
  bind(WindowTileHorizontalItem, &TMainForm::WindowTileHorizontalItemClick);
  bind(WindowTileVerticalItem, &TMainForm::WindowTileVerticalItemClick);
  bind(WindowMinimizeAllItem, &TMainForm::WindowMinimizeAllItemClick);
  bind(WindowArrangeIconsItem, &TMainForm::WindowArrangeIconsItemClick);
  bind(HelpAboutItem, &TMainForm::HelpAboutItemClick);
}

// Places the buttons by hand at fixed left positions, with no layout to move them: 6, 30, 54 and
// so on. Inserting a button means shifting the ones to its right, and the level bars that begin at
// 504 limit the row.
void TMainForm::BuildSpeedBar() {
  constexpr int Top = 11;
  const auto button = [this](int left, const QString& hint, const QString& glyph,
                             void (TMainForm::*handler)(), int group = 0) {
    auto* speedButton = new TSpeedButton(SpeedBar, left, Top, group);
    speedButton->SetHint(hint);
    speedButton->LoadGlyph(":/glyphs/" + glyph);
    speedButton->OnClick = [this, handler] { (this->*handler)(); };
    return speedButton;
  };
  // A hint has a short part, a bar and a long part for the status bar. "New|" has an empty long
  // part, while the "Same Cluster Demands" button below fills in both.
  FileNewSpeedButton = button(6, "New|", "New.bmp", &TMainForm::FileNewItemClick);
  FileOpenSpeedButton = button(30, "Open|", "Open.bmp", &TMainForm::FileOpenItemClick);
  FileSaveSpeedButton = button(54, "Save|", "Save.bmp", &TMainForm::FileSaveItemClick);
  FilePrintSpeedButton = button(78, "Print|", "Print.bmp", &TMainForm::FilePrintItemClick);
  NetworkAddNodeSpeedButton =
      button(90, "Add Node|", "AddNode.bmp", &TMainForm::NetworkAddNodeItemClick);
  NetworkAddLinkSpeedButton =
      button(114, "Add Link|", "AddLink.bmp", &TMainForm::NetworkAddLinkItemClick);
  EditUndoSpeedButton = button(142, "Undo|", "Undo.bmp", &TMainForm::EditUndoItemClick);
  EditDeleteSpeedButton = button(166, "Delete|", "Delete.bmp", &TMainForm::EditDeleteItemClick);
  EditRedoSpeedButton = button(190, "Redo|", "Redo.bmp", &TMainForm::EditRedoItemClick);
  HelpAboutSpeedButton = button(210, "About|", "About.bmp", &TMainForm::HelpAboutItemClick);
  FileSaveSpeedButton->setEnabled(false);
  FilePrintSpeedButton->setEnabled(false);
  // Hidden, though it keeps its place in the row. It starts at 78 and Add Node at 90, just 12
  // pixels on, where the first buttons are 24 apart, so showing it would call for new positions.
  FilePrintSpeedButton->setVisible(false);
  HelpAboutSpeedButton->setVisible(false);

  // From here on the buttons carry a group number. Each number is used once, so no two of these
  // buttons share a group and none depends on another through it.
  SingleFragmentSpeedButton = button(232, "Single Fragment|", "Fragment.bmp",
                                     &TMainForm::SingleFragmentSpeedButtonClick, 1);
  DemandsSpeedButton =
      button(257, "Manual Demands|", "Manual.bmp", &TMainForm::DemandsSpeedButtonClick, 2);
  SameClusterDemandsSpeedButton =
      button(282, "Same Cluster Demands|Same demands on Clusters within each Fragment",
             "SameDemands.bmp", &TMainForm::SameClusterDemandsSpeedButtonClick, 19);
  PartitioningSpeedButton = button(320, "Partitioning|", "Partitioning.bmp",
                                   &TMainForm::PartitioningSpeedButtonClick, 11);
  MigrationSpeedButton =
      button(344, "Migration|", "Migration.bmp", &TMainForm::MigrationSpeedButtonClick, 12);
  CombiningSpeedButton =
      button(368, "Combining|", "Combining.bmp", &TMainForm::CombiningSpeedButtonClick, 13);
  ReplicationSpeedButton =
      button(392, "Replication|", "Replication.bmp", &TMainForm::ReplicationSpeedButtonClick, 14);
  DestructionSpeedButton = button(416, "Replica Destruction|", "Destruction.bmp",
                                  &TMainForm::DestructionSpeedButtonClick, 15);
  soSpeedButton =
      button(441, "Enable Self-Organization|", "soDisabled.bmp", &TMainForm::soSpeedButtonClick, 3);
  RunStartSpeedButton = button(473, "Run|", "Run.bmp", &TMainForm::RunStartItemClick, 4);
}

void TMainForm::BuildLevelTrackBars() {
  // Three columns right of the run button: the caption above its bar (the speed bar is too
  // narrow to hold the captions beside the bars), the value and "%" to the bar's right.
  const TFontSpec captionFont{"Small Fonts", 7, clBlack, false, false};
  // Makes one column and hands the caption, bar and value label back through the reference
  // parameters, so the members are set by the calls below. The "%" label is not kept, because its
  // text stays the same.
  const auto level = [&](int left, int width, const QString& caption, QLabel*& captionLabel,
                         TTrackBar*& bar, QLabel*& valueLabel) {
    captionLabel =
        MakeLabel(SpeedBar, QString(caption).remove('&'), left, 4, width, 11, captionFont);
    // The visible caption has lost its "&", but the accessible name keeps the text as passed in.
    captionLabel->setAccessibleName(caption);
    bar = new TTrackBar(SpeedBar, 0, 100, 10, 10, true);
    // For left 504 and width 92 the bar runs from 500 to 568, the value label from 566 to 584 and
    // the "%" from 585 to 595. The next column's bar then begins at 596, so widening one column
    // means moving those to its right.
    bar->setGeometry(left - 4, 15, width - 24, 28);
    // OnChange is still unset here, so the starting position reaches no handler. The value label
    // below therefore gets its "50" by hand, and the two numbers have to be changed together.
    bar->SetPosition(50);
    valueLabel = MakeLabel(SpeedBar, "50", left + width - 30, 21, 18, 13, BarFont);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(SpeedBar, "%", left + width - 11, 21, 10, 13, BarFont);
  };
  level(504, 92, "&Replication Level", ReplicationLevelLabel, ReplicationLevelTrackBar,
        ReplicationLevelValueLabel);
  level(600, 96, "Update Demand Ratio", UpdateRatioLabel, UpdateRatioTrackBar,
        UpdateRatioValueLabel);
  level(700, 96, "Replica Synchronization", ReplicaSynchronizationLabel,
        ReplicaSynchronizationTrackBar, ReplicaSynchronizationValueLabel);
  // The access key of the replication level belongs to the Run menu as well; the caption
  // shows it and the menu keeps it.
  ReplicationLevelLabel->setTextFormat(Qt::RichText);
  // The underline is plain markup and registers no access key, so Alt+R is left to the Run menu.
  // This text replaces the one set by the helper.
  ReplicationLevelLabel->setText("<u>R</u>eplication Level");
  // The handlers are attached after all three columns exist, so none can run while a bar or value
  // label is still missing.
  ReplicationLevelTrackBar->OnChange = [this] { ReplicationLevelTrackBarChange(); };
  UpdateRatioTrackBar->OnChange = [this] { UpdateRatioTrackBarChange(); };
  ReplicaSynchronizationTrackBar->OnChange = [this] { ReplicaSynchronizationTrackBarChange(); };
}

// Fills StatusPanels in display order, and callers address the panels by that index. The first
// three have fixed widths, 80, 80 and 150, so changing texts do not shift them.
void TMainForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  const int widths[] = {80, 80, 150, 200};
  const char* texts[] = {"Nodes", "Links", "Selection", ""};
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(texts[i], bar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The last panel takes the rest of the bar, so long hints have room.
    if (i < 3) {
      panel->setFixedWidth(widths[i]);
    } else {
      panel->setMinimumWidth(widths[i]);
    }
    // The | binds tighter than the ?:, so the first three panels are centred and the last is
    // aligned left and centred vertically.
    panel->setAlignment(i < 3 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    SetWidgetFont(panel, BarFont);
    bar->addWidget(panel, i == 3 ? 1 : 0);
    StatusPanels[i] = panel;
  }
}

// Handles the status tip here and returns true instead of passing it on. QMainWindow would show it
// as a temporary message in the status bar, which covers the panels while it is visible.
bool TMainForm::event(QEvent* event) {
  // The long part of every hint goes to the last status panel.
  if (event->type() == QEvent::StatusTip) {
    // Qt sends an empty tip when the pointer leaves an item, and that clears the panel again.
    SetStatusPanel(3, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window gets further show events, for example when it is restored after being minimized.
  // Without this check each of them would centre the frame again and open another network.
  if (FirstShown) return;
  FirstShown = true;
  if (const QScreen* screen = this->screen()) {
    const QRect available = screen->availableGeometry();
    // On a screen area of 1920 by 1040 at the origin, the centre is (959, 519); an 800 by 600
    // window has its own centre at (399, 299) and moves to (560, 220). The title bar and borders
    // are not counted in, so the frame sits slightly off centre.
    move(available.center() - rect().center());
  }
  if (!FirstShowCommand) {
    FileNewItemClick();
    return;
  }
  // Its questions and messages come once the frame is on the screen.
  QTimer::singleShot(0, this, [this] {
    // False means the command opened nothing to work on, and a new network is made instead. The
    // timer is tied to this form, so the call is dropped if the form is destroyed first.
    if (!FirstShowCommand()) FileNewItemClick();
  });
}

// Has to be called before the first show, since showEvent looks for a command just once. Without
// one, the first show opens a new network directly.
void TMainForm::SetFirstShowCommand(std::function<bool()> command) {
  FirstShowCommand = std::move(command);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Every window with unsaved changes asks first; Cancel keeps the program open.
  const std::vector<TChildForm*> windows = OpenWindows;
  // Loops over a copy because the question can close a window, which would change OpenWindows
  // during the loop.
  for (TChildForm* window : windows) {
    // The order of the two tests matters: a window in the copy may be gone by now, so its pointer
    // is looked up among the open ones before it is used.
    if (!IsOpenWindow(window) || !window->HasUnsavedChanges()) continue;
    // Brings the window to the front so the user can see which network the question is about.
    ActivateNetworkWindow(*window);
    // One refusal stops the whole close. With three changed windows and Cancel at the second, the
    // third is not asked and the program stays open, but whatever was done for the first stands.
    if (!MayCloseNetworkWindow(*window)) {
      event->ignore();
      return;
    }
  }
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) {
    // The windows live on until the destructor deletes them, and their timers would go on calling
    // the simulations every 250 ms behind a closed frame.
    for (TChildForm* window : OpenWindows) window->MainTimer->stop();
  }
}
