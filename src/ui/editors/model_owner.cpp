#include "ui/editors/model_owner.h"

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

namespace {

template <typename TTest>
bool AnyFragment(const TNetwork& network, TTest test) {
  for (const auto& node : network.Nodes) {
    for (const auto& fragment : node->Fragments()) {
      if (test(*fragment)) return true;
    }
  }
  return false;
}

}  // namespace

bool NetworkHoldsFragment(const TNetwork& network, const TFragment* fragment) {
  if (fragment == nullptr) return false;
  return AnyFragment(network, [fragment](const TFragment& f) { return &f == fragment; });
}

bool NetworkHoldsModel(const TNetwork& network, const TMigrationFC* model) {
  if (model == nullptr) return false;
  return AnyFragment(network, [model](const TFragment& f) { return f.MigrationFC.get() == model; });
}

bool NetworkHoldsModel(const TNetwork& network, const TReplicationFC* model) {
  if (model == nullptr) return false;
  return AnyFragment(network,
                     [model](const TFragment& f) { return f.ReplicationFC.get() == model; });
}
