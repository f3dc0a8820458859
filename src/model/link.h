#pragma once

#include <array>

#include "model/colour.h"
#include "model/network_membership.h"

class TNetwork;
class TNode;

// A connection between two nodes; it serves both directions with the same delay.
class TLink {
 public:
  static constexpr int LAN = 0;  // "Local Area Network"
  static constexpr int WAN = 1;  // "Wide Area Network"
  static constexpr int OverloadedDelay = 999;

  // Attaches a new link to the ends a and b (either may be null) and gives it a random type
  // and delay (two draws from the network's random source). It does not append itself to the
  // network's Links (TNetwork::AddLink does). Only a network makes links.
  TLink(TNetwork* network, TNode* a, TNode* b, TNetworkMembership);
  TLink(const TLink&) = delete;
  TLink& operator=(const TLink&) = delete;
  // Deselects the link and detaches it from both ends.
  virtual ~TLink();

  int Id = 0;
  int Type = LAN;
  int Width = 0;
  float Utilization = 0;
  TColour Colour = RGB(255, 255, 255);
  bool Selected = false;
  TColour SelectionColour = RGB(255, 255, 255);
  // The network the link belongs to (not owned), fixed when it is made.
  TNetwork* Network() const { return FNetwork; }
  void JoinNetwork(TNetwork* network, TNetworkMembership) { FNetwork = network; }
  int Capacity() const { return FCapacity; }
  // The two ends, fixed when the link is made (either may be null).
  TNode* NodeA() const { return FNodeA; }
  TNode* NodeB() const { return FNodeB; }
  // The delay a message takes over the link now, and the one it takes unloaded; the routes
  // follow from the delays.
  int Delay() const { return FDelay; }
  float BaseDelay() const { return FBaseDelay; }
  // Where the network last found this link in its list; TNetwork::LinkIndex looks there first.
  mutable int IndexHint = -1;

  // A link is LAN or WAN: any other code (a type list with nothing chosen) keeps the type the
  // link has, so every link can be saved and read back.
  void SetType(int type) {
    if (type == LAN || type == WAN) Type = type;
  }
  // Sets BaseDelay and Delay.
  void SetDelay(int delay);
  int BaseDelayValue() const;
  // Sets Capacity and Width = capacity / 20.
  void SetCapacity(int capacity);
  // Stores the load and derives Delay and Colour from it.
  void SetUtilization(float utilization);
  // The ends and delays of a link read back from a design, as they were saved; the ends' link
  // lists are restored on their own.
  void Restore(TNode* a, TNode* b, int delay, float baseDelay);

  void Select(TColour colour);
  void Deselect();

 private:
  TNetwork* FNetwork = nullptr;
  int FCapacity = 0;
  TNode* FNodeA = nullptr;
  TNode* FNodeB = nullptr;
  int FDelay = 0;
  float FBaseDelay = 0;

  void DeriveDelayAndColour(float utilization);

  // The loads and base delays the delay and colour were last derived from, and what they gave,
  // the latest first: the loads of routes that alternate between two states alternate too.
  struct TDerivedMemo {
    bool Valid = false;
    float Utilization = 0;
    float BaseDelay = 0;
    int Delay = 0;
    TColour Colour = 0;
  };
  std::array<TDerivedMemo, 2> Memo;
};
