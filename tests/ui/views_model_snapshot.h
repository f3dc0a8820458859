/*
 * Writes a simulation or a network into one string, so that a test can take it before and after an
 * action and compare the two. The simulation's version puts down its own values and then appends
 * the network's, which goes through links, nodes, fragments and clusters in their stored order.
 * Pointers are written as addresses, so two strings are comparable only for the same living
 * objects: an equal model built anew gives another text.
 */
#pragma once

// A text picture of every field of a simulation and its model, to show that something left
// the model exactly as it was. Floats print in hexadecimal, so no difference hides in rounding.

#include <sstream>
#include <string>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "simulation/simulation.h"

namespace snapshot_detail {

// The space after each value keeps neighbours apart: without it 1 and 23 would read the same as 12
// and 3.
template <typename T>
void Put(std::ostringstream& out, const T& value) {
  out << value << ' ';
}
// Preferred over the template for a float. The hexfloat setting stays on the stream afterwards,
// but it does not affect how integers print.
inline void Put(std::ostringstream& out, float value) {
  out << std::hexfloat << value << ' ';
}
inline void Put(std::ostringstream& out, double value) {
  out << std::hexfloat << value << ' ';
}
// Has to stand below the float and double overloads. For elements of these types only functions
// declared before this one are found, and the general template would round them to six digits.
template <typename T, std::size_t N>
void Put(std::ostringstream& out, const std::array<T, N>& values) {
  out << '[';
  for (const T& v : values) Put(out, v);
  out << ']';
}

inline void PutCluster(std::ostringstream& out, const TCluster& c) {
  out << "\n    cluster ";
  Put(out, c.Demand());
  Put(out, c.UpdateLevel());
  for (int v : {c.UpdatePercent, c.Id, c.X, c.Y, c.Size(), c.Radius, c.AverageDemand}) Put(out, v);
  Put(out, c.Colour);
  Put(out, c.Selected);
  Put(out, c.SelectionColour);
  Put(out, static_cast<const void*>(c.Fragment()));
}

inline void PutFragment(std::ostringstream& out, const TFragment& f) {
  out << "\n  fragment " << static_cast<const void*>(&f) << ' ';
  for (int v : {f.ClusterCounter, f.SplitCounter, f.Id, f.OffsetX, f.OffsetY, f.Size(), f.Radius,
                f.SelectedCluster}) {
    Put(out, v);
  }
  for (float v : {f.AverageDemand, f.AverageUpdate, f.UpdateRatio, f.AverageResponseTime}) {
    Put(out, v);
  }
  // Lists addresses to avoid copying the arrays, which must all be of one type. NodeDemand() has
  // to return a reference for this to compile.
  for (const auto* a : {&f.NodeDemand(), &f.NodeUpdate, &f.NodeUpdateRatio, &f.NodeDemandSum,
                        &f.NodeUpdateSum, &f.NodeResponseTime}) {
    Put(out, *a);
  }
  Put(out, f.Colour);
  Put(out, f.Selected);
  Put(out, f.SelectionColour);
  Put(out, f.IsReplica);
  Put(out, f.SelfOrganizing);
  Put(out, static_cast<const void*>(f.Node()));
  // The models are written by address, so a model replaced by an equal one shows as a difference.
  // A missing model still takes its place in the text.
  Put(out, static_cast<const void*>(MigrationModel(f)));
  Put(out, static_cast<const void*>(ReplicationModel(f)));
  for (const TFragment* r : f.Replicas()) Put(out, static_cast<const void*>(r));
  for (const TDemandEntry& e : f.DemandEntries) {
    Put(out, e.NodeId);
    Put(out, e.Demand);
    Put(out, e.UpdateRatio);
  }
  for (const auto& c : f.Clusters()) PutCluster(out, *c);
}

}  // namespace snapshot_detail

inline std::string ModelSnapshot(const TNetwork& n) {
  using namespace snapshot_detail;
  std::ostringstream out;
  for (int v :
       {n.SelectedNode, n.SelectedLink, n.PathInfoMode, n.FastestResponse, n.SlowestResponse,
        n.MinimumUsage, n.MaximumUsage, n.NodeIdCounter, n.LinkIdCounter}) {
    Put(out, v);
  }
  for (const auto& row : n.Delay()) Put(out, row);
  for (const auto& row : n.PathNodes()) {
    for (const auto& cell : row) Put(out, cell);
  }
  for (const auto& row : n.PathLinks()) {
    for (const auto& cell : row) {
      // The parentheses mark the cells: an empty path stays visible, and a link cannot pass
      // unnoticed from one cell to the next.
      out << '(';
      for (const TLink* l : cell) Put(out, static_cast<const void*>(l));
      out << ')';
    }
  }
  for (int v : n.ResponseHistory) Put(out, v);
  // Separates the two histories. Without it, 1 2 followed by 3 would give the same text as 1
  // followed by 2 3.
  out << '|';
  for (int v : n.ResourceHistory) Put(out, v);
  for (const auto& l : n.Links()) {
    out << "\nlink " << static_cast<const void*>(l.get()) << ' ';
    for (int v : {l->Id, l->Type, l->Delay(), l->Capacity(), l->Width}) Put(out, v);
    Put(out, l->BaseDelay());
    Put(out, l->Utilization);
    Put(out, l->Colour);
    Put(out, l->Selected);
    Put(out, l->SelectionColour);
    Put(out, static_cast<const void*>(l->NodeA()));
    Put(out, static_cast<const void*>(l->NodeB()));
  }
  for (const auto& node : n.Nodes()) {
    out << "\nnode " << static_cast<const void*>(node.get()) << ' ';
    for (int v : {node->FragmentCounter, node->BoxLeft, node->BoxTop, node->Id, node->X, node->Y,
                  node->Processors, node->ProcessorCapacity(), node->StorageCapacity(),
                  node->Capacity, node->Radius, node->SelectedFragment, node->Connectivity}) {
      Put(out, v);
    }
    for (float v : {node->ProcessorUtilization, node->StorageUtilization, node->Utilization}) {
      Put(out, v);
    }
    Put(out, node->Colour);
    Put(out, node->Selected);
    Put(out, node->SelectionColour);
    // The same addresses head the link lines above, so a reference can be matched to its link when
    // two texts differ.
    for (const TLink* l : node->Links()) Put(out, static_cast<const void*>(l));
    for (const auto& f : node->Fragments()) PutFragment(out, *f);
  }
  return out.str();
}

inline std::string ModelSnapshot(const TSimulation& s) {
  using namespace snapshot_detail;
  std::ostringstream out;
  for (int v : {s.SelectedNodeIndex, s.SelectedLinkIndex, s.SelectedFragmentIndex,
                s.SelectedClusterIndex}) {
    Put(out, v);
  }
  for (int v : s.Frequencies.Values) Put(out, v);
  for (int v : {s.TickCount, s.OperationCount}) Put(out, v);
  for (bool v :
       {s.Running, s.AutoDemands, s.SingleFragment, s.SameClusterDemands, s.PartitioningEnabled,
        s.MigrationEnabled, s.CombiningEnabled, s.ReplicationEnabled, s.DestructionEnabled}) {
    Put(out, v);
  }
  Put(out, s.ActivityHistory);
  // Includes the random generator's state, so an action that merely draws a random number is
  // noticed even if the model looks the same.
  Put(out, s.RandomSource.GetState());
  // Without a network the text ends here instead of failing.
  if (s.Network) out << '\n' << ModelSnapshot(*s.Network);
  return out.str();
}
