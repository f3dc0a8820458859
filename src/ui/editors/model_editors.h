#pragma once

class TMainForm;
class TMigrationForm;
class TReplicationForm;

// The program's two model editors, made once at start-up as windows of the main window and
// reused for every showing.
struct TModelEditors {
  TMigrationForm* Migration = nullptr;
  TReplicationForm* Replication = nullptr;
};

// Creates both editors (the main window owns them) and installs them as the main window's
// Migration Rules and Replication Rules editors, which the fragments view's double click
// opens too.
TModelEditors InstallModelEditors(TMainForm& mainForm);
