// The network page: a pop-up over the flash page with five panels, one
// shown at a time: the connection type, the PPPoE account, the fixed
// address, the note offering the newest image, and a message.
#pragma once

#include "update/internet/internet_state.h"

struct SetupNodeItem;

// Nodes the flow looks up, by their layout groups.
enum class NetworkNode : INT32 {
  DhcpButton = 702522,
  PppoeAccount = 702532,
  PppoePassword = 702534,
  FirstOctet = 702542,  // then every second group up to LastOctet
  LastOctet = 702572,
  LatestFileName = 702581,
  Downloading = 702583,
  DownloadOk = 702584,
  MessageTitle = 702587,
  MessageText = 702588,
  MessageOk = 702589,
};
inline constexpr INT32 kOctetGroupStep = 2;

// Builds the page into gNetworkPageNode (the old one released).
void BuildNetworkPage();
void HideNetworkPanel(NetworkPanel panel);
// Shows panel show in front, gives the focus to node focus when it has a
// widget, hides the current panel behind and makes show current.
void SwitchNetworkPanel(NetworkPanel show, NetworkNode focus);
// Sets the engine string id (every language) to text and refreshes the
// node of page with layout group node.
void SetNodeString(UINT16 stringId, const CHAR16 *text, SetupNode *page, INT32 node);
// Sets string target to the text of string source and refreshes node of
// the network page.
void CopyStringToNode(UINT16 target, NetworkNode node, UINT16 source);
// The flash page shown again under the network page's connection-type
// panel, nothing selected, the other panels hidden.
void ResetNetworkPage();
// Shows or hides a node's view of the network page.
void SetNetworkNodeVisible(NetworkNode node, bool visible);
// Refreshes a node: its text and content again from its item.
void RefreshNode(SetupNode *node);
// The item of a node of the network page; null without the page.
SetupNodeItem *NetworkItem(NetworkNode node);

// The page's row handlers.
void SelectDhcpConnection(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void SelectPppoeConnection(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void SelectFixedIpConnection(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ConnectionTypeNextHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ShowConnectionTypePanel(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ConnectWithEnteredSettings(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void CloseNetworkMessage(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void CancelNetworkPage(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void DownloadAndFlashHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
