#pragma once

class QObject;
class TFragment;
class TMigrationForm;
class TNetwork;
class TReplicationForm;

// Opening the model editors on a fragment's own decision models, for the main window's
// Migration Rules and Replication Rules commands and the fragments view's double click.
// Each binds the model, refreshes the editor and shows it modally; the event loop keeps
// running, so simulations tick while it is open. Nothing happens when the fragment is not
// (or no longer) on a node of the network, or is a replica, which has no models. The
// fragment is only read once it is found in the network, so a pointer to a fragment that
// the simulation has merged away is safe to pass.
//
// networkOwner, when given, is what destroys the network with itself (its network window):
// should it go while the editor is open, the editor lets go of the model and closes, and
// nothing reads the network again.
void ShowMigrationEditor(TMigrationForm& form, const TNetwork& network, TFragment* fragment,
                         const QObject* networkOwner = nullptr);
void ShowReplicationEditor(TReplicationForm& form, const TNetwork& network, TFragment* fragment,
                           const QObject* networkOwner = nullptr);

// The same on the network the fragment's node belongs to (nothing for a fragment on no node).
void ShowMigrationEditor(TMigrationForm& form, TFragment& fragment);
void ShowReplicationEditor(TReplicationForm& form, TFragment& fragment);

// The migration editor and, once it is closed, the replication editor, both on the same
// fragment; the second only while the network and the fragment still exist.
void ShowFragmentEditors(TMigrationForm& migration, TReplicationForm& replication,
                         const TNetwork& network, TFragment* fragment,
                         const QObject* networkOwner = nullptr);
