// The addresses shared by the network clients.
#include "update/net/net_types.h"

EFI_IPv4_ADDRESS gServerAddress = {};
EFI_IPv4_ADDRESS gDnsServerAddress = {};
EFI_IPv4_ADDRESS gDnsStationAddress = {};
EFI_HANDLE gChannelNic = nullptr;
