#include "ui/editors/model_editors.h"

#include <QPointer>
#include <functional>

#include "model/fragment.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/editors/editor_launch.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/replication_form.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace {

// The network window whose network holds the fragment's node, or null.
TChildForm* WindowOf(TMainForm& mainForm, const TFragment& fragment) {
  if (fragment.Node() == nullptr || fragment.Node()->Network() == nullptr) return nullptr;
  for (TChildForm* window : mainForm.NetworkWindows()) {
    if (window->Simulation().Network.get() == fragment.Node()->Network()) return window;
  }
  return nullptr;
}

// While an editor shows a fragment of a network window, its changes go to that window's undo
// history; afterwards to none.
class TEditRecording {
 public:
  TEditRecording(TFuzzyModelForm& form, TChildForm* window, TFragment& fragment) : Form(form) {
    QPointer<TChildForm> target = window;
    TFragment* edited = &fragment;
    Form.ModelEditRecorder = [target, edited](const QString& text,
                                              const std::function<void()>& edit) {
      if (target != nullptr && target->IsOpen()) {
        target->Undo->RecordModelEdit(text, *edited, edit);
      } else {
        edit();
      }
    };
    if (target != nullptr) {
      Form.BeginUndoSession(target->Undo.get());
      // The window may close under the editor; its history goes with it.
      Closing = QObject::connect(target, &QObject::destroyed, &Form,
                                 [form = &Form] { form->EndUndoSession(); });
    }
  }
  ~TEditRecording() {
    QObject::disconnect(Closing);
    Form.EndUndoSession();
    Form.ModelEditRecorder = nullptr;
  }
  TEditRecording(const TEditRecording&) = delete;
  TEditRecording& operator=(const TEditRecording&) = delete;

 private:
  TFuzzyModelForm& Form;
  QMetaObject::Connection Closing;
};

}  // namespace

TModelEditors InstallModelEditors(TMainForm& mainForm) {
  TModelEditors editors;
  editors.Migration = new TMigrationForm(&mainForm);
  editors.Replication = new TReplicationForm(&mainForm);
  TMigrationForm* migration = editors.Migration;
  TReplicationForm* replication = editors.Replication;
  TMainForm* main = &mainForm;
  // Each editor watches the network window too: should it close under the editor, the
  // editor lets go of the model before anything reads the lost network.
  mainForm.SetMigrationRulesEditor([migration, main](TFragment& fragment) {
    TChildForm* window = WindowOf(*main, fragment);
    TEditRecording recording(*migration, window, fragment);
    if (window == nullptr) {
      ShowMigrationEditor(*migration, fragment);
      return;
    }
    ShowMigrationEditor(*migration, *fragment.Node()->Network(), &fragment, window);
  });
  mainForm.SetReplicationRulesEditor([replication, main](TFragment& fragment) {
    TChildForm* window = WindowOf(*main, fragment);
    TEditRecording recording(*replication, window, fragment);
    if (window == nullptr) {
      ShowReplicationEditor(*replication, fragment);
      return;
    }
    ShowReplicationEditor(*replication, *fragment.Node()->Network(), &fragment, window);
  });
  return editors;
}
