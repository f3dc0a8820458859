#include "ui/editors/editor_launch.h"

#include "model/fragment.h"
#include "model/node.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/model_owner.h"
#include "ui/editors/replication_form.h"

void ShowMigrationEditor(TMigrationForm& form, const TNetwork& network, TFragment* fragment) {
  if (!NetworkHoldsFragment(network, fragment) || !fragment->MigrationFC) return;
  form.Bind(fragment->MigrationFC.get(), &network);
  form.RefreshFromModel();
  form.exec();
}

void ShowReplicationEditor(TReplicationForm& form, const TNetwork& network, TFragment* fragment) {
  if (!NetworkHoldsFragment(network, fragment) || !fragment->ReplicationFC) return;
  form.Bind(fragment->ReplicationFC.get(), &network);
  form.RefreshFromModel();
  form.exec();
}

void ShowMigrationEditor(TMigrationForm& form, TFragment& fragment) {
  if (fragment.Node == nullptr || fragment.Node->Network == nullptr) return;
  ShowMigrationEditor(form, *fragment.Node->Network, &fragment);
}

void ShowReplicationEditor(TReplicationForm& form, TFragment& fragment) {
  if (fragment.Node == nullptr || fragment.Node->Network == nullptr) return;
  ShowReplicationEditor(form, *fragment.Node->Network, &fragment);
}

void ShowFragmentEditors(TMigrationForm& migration, TReplicationForm& replication,
                         const TNetwork& network, TFragment* fragment) {
  ShowMigrationEditor(migration, network, fragment);
  ShowReplicationEditor(replication, network, fragment);
}
