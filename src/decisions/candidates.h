#pragma once

#include <algorithm>

#include "decisions/decision_record.h"
#include "decisions/decision_recorder.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

// Steps the migration and the replication decision share: reading the fragment's demand
// entries, keeping the entries attractive enough as candidates, and the checks a candidate
// node must pass to take the fragment.

// The smallest stage-1 attraction that makes another node a candidate.
inline constexpr double CandidateAttractionLimit = 33.0;
// Storage or processor utilization above this excludes a candidate node.
inline constexpr double CandidateLoadLimit = 95.0;

// EntryCount, EntryNodeIds, RemoteDemand of every entry of another node, and LocalDemand from
// the first entry of the fragment's own node (0 when it has none).
template <class TModel>
void CollectDemands(TModel& model, const TFragment& fragment) {
  const int ownId = fragment.Node() ? fragment.Node()->Id : -1;
  const int available = static_cast<int>(fragment.DemandEntries.size());
  model.EntryCount = std::min(available, TModel::EntryCapacity);
  model.LocalDemand = 0.0;
  bool localFound = false;
  for (int i = 0; i < available; ++i) {
    const TDemandEntry& entry = fragment.DemandEntries[i];
    if (entry.NodeId == ownId) {
      if (!localFound) model.LocalDemand = entry.Demand;
      localFound = true;
    } else if (i < model.EntryCount) {
      model.RemoteDemand[i] = entry.Demand;
    }
    if (i < model.EntryCount) model.EntryNodeIds[i] = entry.NodeId;
  }
}

// Moves every entry of another node whose attraction reaches the limit, in entry order, to the
// next candidate position and clears every other position of the per-entry arrays (those past
// the entries and past what the model wrote since the last clearing are clear already).
template <class TModel>
void SelectCandidates(TModel& model, int ownNodeId) {
  int count = 0;
  for (int i = 0; i < model.EntryCount; ++i) {
    if (model.EntryNodeIds[i] == ownNodeId) continue;
    if (model.Attraction[i] < CandidateAttractionLimit) continue;
    if (count == TModel::CandidateCapacity) break;
    model.CandidateNodeIds[count] = model.EntryNodeIds[i];
    if (count != i) {
      model.RemoteDemand[count] = model.RemoteDemand[i];
      model.Attraction[count] = model.Attraction[i];
      model.AttractionSets[count] = std::move(model.AttractionSets[i]);
    }
    ++count;
  }
  const int written =
      std::min(std::max(model.EntryCount, model.EntriesWrittenEnd), TModel::EntryCapacity);
  for (int i = count; i < written; ++i) {
    model.RemoteDemand[i] = 0.0;
    model.Attraction[i] = 0.0;
    model.AttractionSets[i].reset();
  }
  model.EntriesWrittenEnd = count;
  model.CandidateCount = count;
}

// What the load and capacity checks make of a candidate node: neither storage nor processors
// loaded above the limit (else Loaded), and capacities for the fragment's size and its demand
// (else NoRoom).
inline TCandidateCheck CheckCandidate(const TNode& node, const TFragment& fragment) {
  if (node.StorageUtilization > CandidateLoadLimit) return TCandidateCheck::Loaded;
  if (node.ProcessorUtilization > CandidateLoadLimit) return TCandidateCheck::Loaded;
  if (node.StorageCapacity() < fragment.Size() / 10) return TCandidateCheck::NoRoom;
  const int processorNeed =
      static_cast<int>(static_cast<long double>(fragment.Size()) * fragment.AverageDemand * 0.01);
  if (node.ProcessorCapacity() < processorNeed / 10) return TCandidateCheck::NoRoom;
  return TCandidateCheck::Scored;
}

// Whether a candidate node has room for the fragment.
inline bool CanTakeFragment(const TNode& node, const TFragment& fragment) {
  return CheckCandidate(node, fragment) == TCandidateCheck::Scored;
}

// The node of candidate k when it is another node of the network that passes the load and
// capacity checks, else null; the recorder learns what the checks found either way.
inline TNode* ScoredCandidate(const TNetwork* network, int k, int nodeId, const TNode& ownNode,
                              const TFragment& fragment, TDecisionRecorder& recorder) {
  TNode* node = network ? network->FindNode(nodeId) : nullptr;
  if (!node || node == &ownNode) {
    recorder.Check(k, node ? TCandidateCheck::OwnNode : TCandidateCheck::Missing);
    return nullptr;
  }
  const TCandidateCheck check = CheckCandidate(*node, fragment);
  recorder.Check(k, check);
  return check == TCandidateCheck::Scored ? node : nullptr;
}
