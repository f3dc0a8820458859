#pragma once

#include <nlohmann/json.hpp>

#include "design/data.h"

class TFragment;

// The parameters of a primary fragment's two decision models in a design: the term centres, the
// exponent A4, the three rule tables of each model and the migration model's last Target.
// Nothing else of a model is kept: its stage results are overwritten by every decision.
class TDesignDecisionModels {
 public:
  static TDesignMigrationModel MigrationOf(const TFragment& primary);
  static TDesignReplicationModel ReplicationOf(const TFragment& primary);
  static nlohmann::ordered_json ToJson(const TDesignMigrationModel& model);
  static nlohmann::ordered_json ToJson(const TDesignReplicationModel& model);
  static nlohmann::ordered_json MigrationToJson(const TFragment& primary) {
    return ToJson(MigrationOf(primary));
  }
  static nlohmann::ordered_json ReplicationToJson(const TFragment& primary) {
    return ToJson(ReplicationOf(primary));
  }
  // Gives a primary's models these parameters and rebuilds their rules from them.
  static void Apply(TFragment& primary, const TDesignMigrationModel& migration,
                    const TDesignReplicationModel& replication);
};
