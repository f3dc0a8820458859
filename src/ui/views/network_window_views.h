#pragma once

class TChildForm;

// Installs the five panel views into a network window: the network, fragments and clusters
// views with their mouse protocols, and the response-time and resource-usage charts.
void InstallNetworkWindowViews(TChildForm& window);
