// The dialogs' frames as a real window manager draws them: with_openbox.sh runs this on a
// virtual X display of its own with openbox managing the windows.
#include <xcb/xcb.h>
#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/designs/design_file_commands.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/frequencies_dialog.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/node_dialog.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/export/export_image_dialog.h"
#include "ui/main/main_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/program_fixture.h"
#include "ui/toolkit/window_manager.h"

namespace {

xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* connection = Connection();
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
          nullptr),
      &std::free);
  return reply ? reply->atom : 0;
}

QByteArray AtomName(xcb_atom_t atom) {
  xcb_connection_t* connection = Connection();
  std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
      &std::free);
  if (!reply) return {};
  return QByteArray(xcb_get_atom_name_name(reply.get()),
                    xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit values of a window's property; empty while it is not set.
std::vector<uint32_t> Values(const QWidget& window, const char* property, xcb_atom_t type) {
  xcb_connection_t* connection = Connection();
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), Atom(property),
                           type, 0, 64),
          nullptr),
      &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// Waits until the window manager has framed the shown window.
bool Framed(QWidget& window) {
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  return QTest::qWaitFor([&] {
    return Values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4 &&
           !Values(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM).empty();
  });
}

// The frame of a framed window on the screen, as the X server has it.
QRect FrameOnScreen(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
      &std::free);
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
  const std::vector<uint32_t> extents = Values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  if (!at || !size || extents.size() != 4) return {};
  const QRect client(at->dst_x, at->dst_y, size->width, size->height);
  return client.marginsAdded(
      QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])));
}

// What the frame of a framed window offers, as "close move" etc. in the manager's words.
QStringList Actions(const QWidget& window) {
  QStringList actions;
  for (const uint32_t atom : Values(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
    actions << QString::fromLatin1(AtomName(atom)).remove("_NET_WM_ACTION_").toLower();
  }
  return actions;
}

// A close-only frame: the window closes and moves, and cannot be minimized, maximized or resized.
QString CloseOnlyFault(const QWidget& window) {
  const QStringList actions = Actions(window);
  for (const char* wanted : {"close", "move"}) {
    if (!actions.contains(QLatin1String(wanted))) return window.windowTitle() + " cannot " + wanted;
  }
  for (const char* unwanted : {"minimize", "maximize_horz", "maximize_vert", "resize"}) {
    if (actions.contains(QLatin1String(unwanted))) {
      return window.windowTitle() + " offers " + unwanted + " (" + actions.join(' ') + ")";
    }
  }
  return {};
}

}  // namespace

class ShellDialogFramesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QTest::qWaitFor([] { return RunningWindowManagerName() == "Openbox"; }, 10000),
             qPrintable("window manager: " + RunningWindowManagerName()));
    QTest::qWait(500);  // the manager names itself before it has finished starting
  }

  // The settings, node and link dialogs, the About box and the export size dialog.
  void DialogsHaveACloseOnlyFrame() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TExportImageDialog exportSize("Export Plot", QSize(300, 200), &main);
    const std::vector<QWidget*> dialogs = {main.ThresholdsDialog, main.FrequenciesDialog,
                                           main.NodeDialog,       main.LinkDialog,
                                           main.AboutBox,         &exportSize};
    for (QWidget* dialog : dialogs) {
      dialog->show();
      QVERIFY2(Framed(*dialog), qPrintable(dialog->windowTitle()));
      const QString fault = CloseOnlyFault(*dialog);
      dialog->hide();
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
  }

  // The message boxes, here the question before a changed design closes.
  void MessageBoxesHaveACloseOnlyFrame() {
    TProgramFixture program;
    QString fault = "no message box";
    TModalAnswerer::AnswerNextModal([&](QWidget& box) {
      fault = Framed(box) ? CloseOnlyFault(box) : "the box was not framed";
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Cancel)->click();
    });
    TDesignFileCommands::AskToSaveChanges(program.MainForm.get(), "Network1");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  // A dialog's first showing is centred on the screen, frame included, as later ones are.
  void FirstShowingIsCentred() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    for (QWidget* dialog : std::vector<QWidget*>{main.FrequenciesDialog, main.LinkDialog}) {
      dialog->show();
      QVERIFY(Framed(*dialog));
      // Where the manager placed it, once it no longer moves.
      QRect frame;
      QVERIFY(QTest::qWaitFor([&] {
        QTest::qWait(100);
        const QRect now = FrameOnScreen(*dialog);
        const bool still = now.isValid() && now == frame;
        frame = now;
        return still;
      }));
      dialog->hide();
      const QPoint offset = frame.center() - dialog->screen()->availableGeometry().center();
      QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
               qPrintable(QString("%1 off centre by %2, %3")
                              .arg(dialog->windowTitle())
                              .arg(offset.x())
                              .arg(offset.y())));
    }
  }
};

QTEST_MAIN(ShellDialogFramesTest)
#include "shell_dialog_frames_test.moc"
