#include "ui/editors/editor_launch.h"

#include "model/fragment.h"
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

void ShowFragmentEditors(TMigrationForm& migration, TReplicationForm& replication,
                         const TNetwork& network, TFragment* fragment) {
  ShowMigrationEditor(migration, network, fragment);
  ShowReplicationEditor(replication, network, fragment);
}
