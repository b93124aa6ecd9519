// The controllers of the Driver Health driver last chosen in setup: one
// node per controller, and per controller/child pair, that the driver
// reports on, in the order of the handle database. The count is published
// in "DrvHealthCtrlCnt" for the setup's controller rows to test.
#pragma once

#include "platform/uefi/protocols/misc.h"

struct DriverHealthNode {
  EFI_HANDLE ControllerHandle = nullptr;
  EFI_HANDLE ChildHandle = nullptr;                    // NULL for the controller itself
  UINT32 HealthStatus = EfiDriverHealthStatusHealthy;  // as last read
  DriverHealthNode *Next = nullptr;
};

inline constexpr EFI_GUID kDriverHealthControllerCountGuid = {
    0x58279C2D, 0xFB19, 0x466E, {0xB4, 0x2E, 0xCD, 0x43, 0x70, 0x16, 0xDC, 0x25}};
inline constexpr CHAR16 kDriverHealthControllerCountName[] = u"DrvHealthCtrlCnt";
// The number of drivers, for the setup's driver rows. Its own GUID, since
// the setup data tells the two kinds of rows apart by their variable's GUID.
inline constexpr EFI_GUID kDriverHealthDriverCountGuid = {
    0x6E1F0A47, 0x2C9B, 0x4D83, {0xA5, 0xF2, 0x9B, 0x7C, 0x3E, 0x41, 0xD8, 0x06}};
inline constexpr CHAR16 kDriverHealthDriverCountName[] = u"DrvHealthDrvCnt";

extern DriverHealthNode *gDriverHealthList;
extern EFI_HANDLE gDriverHealthDriverHandle;
extern EFI_DRIVER_HEALTH_PROTOCOL *gDriverHealthProtocol;

// A new node after the tail; NULL (list unchanged) when out of memory.
DriverHealthNode *AppendDriverHealthNode(EFI_HANDLE controller, EFI_HANDLE child, UINT32 status);
void FreeDriverHealthList();
// Node n of the list, NULL past its end.
DriverHealthNode *DriverHealthNodeAt(UINT16 n);

// Appends the nodes of driver n, which becomes the current driver; the
// number appended, 0 when there is no such driver.
UINT16 BuildDriverHealthControllerList(UINT16 n);
// Empties the list, builds it for driver n and publishes the count: the
// status of that write.
EFI_STATUS RebuildDriverHealthControllerList(UINT16 n);
// Publishes the number of drivers with Driver Health.
EFI_STATUS PublishDriverHealthDriverCount();
