#include "ui/editors/model_editors.h"

#include "ui/editors/editor_launch.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/replication_form.h"
#include "ui/main/main_form.h"

TModelEditors InstallModelEditors(TMainForm& mainForm) {
  TModelEditors editors;
  editors.Migration = new TMigrationForm(&mainForm);
  editors.Replication = new TReplicationForm(&mainForm);
  TMigrationForm* migration = editors.Migration;
  TReplicationForm* replication = editors.Replication;
  mainForm.SetMigrationRulesEditor(
      [migration](TFragment& fragment) { ShowMigrationEditor(*migration, fragment); });
  mainForm.SetReplicationRulesEditor(
      [replication](TFragment& fragment) { ShowReplicationEditor(*replication, fragment); });
  return editors;
}
