/*
 * Keeps or drops the route memo once the routing tables are computed.
 */
#include "model/derived_figures.h"

void TDerivedFigures::RoutesComputed(bool remember) {
  if (remember)
    Routes.Remember(Network);
  else
    Routes.Forget();
}
