/*
 * Runs the model editors modally on a fragment's models while the simulation goes on. An editor is
 * opened in a fixed order: find the fragment in the network, bind its model, refresh the window,
 * then enter its event loop. The network's owner is watched during that loop, because its end
 * takes the network and the model along.
 */
#include "ui/editors/editor_launch.h"

#include <QPointer>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/node.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/model_owner.h"
#include "ui/editors/replication_form.h"

namespace {

// Shows the bound editor modally. Returns false when the network's owner went meanwhile.
bool ExecWhileOwnerLives(TFuzzyModelForm& form, const QObject* networkOwner) {
  QMetaObject::Connection watch;
  if (networkOwner != nullptr) {
    // LetGoOfModel rejects the visible form, which ends exec(). The connection is cut afterwards
    // so that a form shown again does not gather old watches.
    watch = QObject::connect(networkOwner, &QObject::destroyed, &form,
                             [&form] { form.LetGoOfModel(); });
  }
  const QPointer<const QObject> owner(networkOwner);
  form.exec();
  QObject::disconnect(watch);
  return networkOwner == nullptr || owner != nullptr;
}

}  // namespace

void ShowMigrationEditor(TMigrationForm& form, const TNetwork& network, TFragment* fragment,
                         const QObject* networkOwner) {
  // The order of the tests matters: the fragment is dereferenced only after the network is found
  // to hold it.
  if (!NetworkHoldsFragment(network, fragment) || !MigrationModel(*fragment)) return;
  form.Bind(MigrationModel(*fragment), &network);
  form.RefreshFromModel();
  ExecWhileOwnerLives(form, networkOwner);
}

void ShowReplicationEditor(TReplicationForm& form, const TNetwork& network, TFragment* fragment,
                           const QObject* networkOwner) {
  if (!NetworkHoldsFragment(network, fragment) || !ReplicationModel(*fragment)) return;
  form.Bind(ReplicationModel(*fragment), &network);
  form.RefreshFromModel();
  ExecWhileOwnerLives(form, networkOwner);
}

void ShowMigrationEditor(TMigrationForm& form, TFragment& fragment) {
  if (fragment.Node() == nullptr || fragment.Node()->Network() == nullptr) return;
  ShowMigrationEditor(form, *fragment.Node()->Network(), &fragment);
}

void ShowReplicationEditor(TReplicationForm& form, TFragment& fragment) {
  if (fragment.Node() == nullptr || fragment.Node()->Network() == nullptr) return;
  ShowReplicationEditor(form, *fragment.Node()->Network(), &fragment);
}

void ShowFragmentEditors(TMigrationForm& migration, TReplicationForm& replication,
                         const TNetwork& network, TFragment* fragment,
                         const QObject* networkOwner) {
  const QPointer<const QObject> owner(networkOwner);
  ShowMigrationEditor(migration, network, fragment, networkOwner);
  // Once the owner is gone the network reference is dead, so it must not reach the second call.
  // That call looks the fragment up again, as it may have been merged away meanwhile.
  if (networkOwner != nullptr && owner == nullptr) return;
  ShowReplicationEditor(replication, network, fragment, networkOwner);
}
