#pragma once

class TFragment;
class TMigrationFC;
class TNetwork;
class TReplicationFC;

// Whether a fragment, or the fragment owning a decision model, still lies on a node of the
// network. Only addresses are compared, so a fragment or model that has been destroyed is
// never read.
bool NetworkHoldsFragment(const TNetwork& network, const TFragment* fragment);
bool NetworkHoldsModel(const TNetwork& network, const TMigrationFC* model);
bool NetworkHoldsModel(const TNetwork& network, const TReplicationFC* model);
