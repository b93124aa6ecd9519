// The five protocols of the updater's network clients, installed on one
// handle of their own the first time a connection is set up and opened
// from it; they stay for the rest of the boot.
#pragma once

#include "update/net/cable_client.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/pppoe/pppoe_protocol.h"

extern EFI_HANDLE gNetworkProtocolHandle;
extern KelmCableProtocol *gKelmCable;
extern KelmPppoeProtocol *gKelmPppoe;
extern KelmDnsProtocol *gKelmDns;
extern KelmHttpProtocol *gKelmHttp;
extern KelmDownloadProtocol *gKelmDownload;

// Installs the DNS, HTTP, PPPoE, cable and download protocols on a new
// handle, tells the instances this driver's image and that handle, and
// opens each from the handle. A later call leaves everything as it is.
EFI_STATUS InstallNetworkProtocols();
