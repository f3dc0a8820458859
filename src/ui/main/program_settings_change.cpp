/*
 * Lists the differences between two states of the settings as readable text. Each numeric setting
 * goes through Compare, which adds a line only when the values differ, while self-organization is
 * compared directly so that it reads as on or off.
 */
#include "ui/main/program_settings_change.h"

#include "model/settings.h"

namespace {

QString Line(const char* name, const QString& before, const QString& after) {
  // The three-string form of arg fills all places in one pass, so a percent sign inside a value is
  // not taken for a placeholder.
  return QStringLiteral("%1: %2 -> %3").arg(QLatin1String(name), before, after);
}

void Compare(QStringList& lines, const char* name, double before, double after) {
  // The test is exact, with no tolerance: 0.25 against 0.5 gives "0.25 -> 0.5", equal values give
  // nothing.
  if (before != after) lines << Line(name, QString::number(before), QString::number(after));
}

QString OnOff(bool on) {
  return on ? QStringLiteral("on") : QStringLiteral("off");
}

}  // namespace

QStringList ProgramSettingChanges(const TSimulationSettings& before,
                                  const TSimulationSettings& after) {
  // The order of the comparisons is the order of the lines. A setting with no comparison here
  // changes unreported.
  QStringList lines;
  Compare(lines, "Partitioning threshold", before.PartitioningThreshold,
          after.PartitioningThreshold);
  Compare(lines, "Migration threshold", before.MigrationThreshold, after.MigrationThreshold);
  Compare(lines, "Combining threshold", before.CombiningThreshold, after.CombiningThreshold);
  Compare(lines, "Replication threshold", before.ReplicationThreshold, after.ReplicationThreshold);
  Compare(lines, "Replica destruction threshold", before.DestructionThreshold,
          after.DestructionThreshold);
  Compare(lines, "Replication level", before.ReplicationLevel, after.ReplicationLevel);
  Compare(lines, "Update demand ratio", before.UpdateRatio, after.UpdateRatio);
  Compare(lines, "Replica synchronization", before.ReplicaSynchronization,
          after.ReplicaSynchronization);
  if (before.SelfOrganizationEnabled != after.SelfOrganizationEnabled) {
    lines << Line("Self-organization", OnOff(before.SelfOrganizationEnabled),
                  OnOff(after.SelfOrganizationEnabled));
  }
  return lines;
}
