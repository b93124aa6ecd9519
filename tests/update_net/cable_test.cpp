// DHCP through the simulated adapter's IPv4 Config 2: the lease, the
// notifications that carry no address yet, no server, and an adapter
// without the protocol.
#include <gtest/gtest.h>

#include "platform/pool.h"
#include "tests/update_net/net_test.h"
#include "update/net/cable_client.h"

namespace {

constexpr UINT64 kSecond = 10'000'000;

class Cable : public NetTest {
 protected:
  void SetUp() override { gKelmCableProtocol.ImageHandle = Image(); }
  void TearDown() override {
    FreePoolAndNull(info_.RouteTable);
    EXPECT_EQ(Machine().OpenEvents(), events_);
    NetTest::TearDown();
  }
  EFI_STATUS Start(EFI_HANDLE nic) {
    events_ = Machine().OpenEvents();
    return gKelmCableProtocol.Start(&gKelmCableProtocol, nic, &info_);
  }
  IpInfo info_{};
  size_t events_ = 0;
};

TEST_F(Cable, LeaseGivesAddressMaskAndRoutes) {
  for (int empty : {0, 3}) {
    SCOPED_TRACE(empty);
    FreePoolAndNull(info_.RouteTable);
    Nic().Dhcp().EmptyNotifications = empty;
    ASSERT_EQ(Start(Nic().Handle()), EFI_SUCCESS);
    EXPECT_EQ(std::vector<UINT8>(info_.StationAddress.Addr, info_.StationAddress.Addr + 4),
              (std::vector<UINT8>{192, 0, 2, 10}));
    EXPECT_EQ(info_.SubnetMask.Addr[2], 255);
    ASSERT_EQ(info_.RouteTableSize, 2u);
    EXPECT_EQ(info_.RouteTable[1].GatewayAddress.Addr[3], 1);
  }
  // Each start goes through the static policy, so DHCP runs anew.
  EXPECT_EQ(Nic().Dhcp().Policies, (std::vector<EFI_IP4_CONFIG2_POLICY>{Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp,
                                                                        Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp}));
}

// A stack that sets the address after an empty notification, without
// announcing the lease itself, is still read.
TEST_F(Cable, AnUnannouncedLeaseIsFoundByReading) {
  Nic().Dhcp().EmptyNotifications = 1;
  Nic().Dhcp().NotifyLease = false;
  Nic().Dhcp().LeaseDelay = 3 * kSecond;
  EXPECT_EQ(Start(Nic().Handle()), EFI_SUCCESS);
  EXPECT_FALSE(IsZeroAddress(info_.StationAddress));
}

// The lease's routes make the information larger between the client's
// question of its size and its read: the read is made again at the new
// size, and the lease is taken.
TEST_F(Cable, ALeaseBetweenTheSizeAndTheReadIsTaken) {
  Nic().Dhcp().LeaseBetweenReads = true;
  ASSERT_EQ(Start(Nic().Handle()), EFI_SUCCESS);
  EXPECT_EQ(info_.StationAddress.Addr[3], 10);
  EXPECT_EQ(info_.RouteTableSize, 2u);
}

TEST_F(Cable, NoServerEndsAfterFourToFiveSeconds) {
  for (bool serverSendsNothing : {true, false}) {
    if (serverSendsNothing) {
      Nic().Dhcp().LeaseDelay.reset();
    } else {
      // Notifications keep coming, but never with an address.
      Nic().Dhcp().LeaseDelay = 1000 * kSecond;
      Nic().Dhcp().EmptyNotifications = 1000;
    }
    const UINT64 start = Machine().Now();
    EXPECT_EQ(Start(Nic().Handle()), EFI_TIMEOUT);
    const UINT64 waited = Machine().Now() - start;
    EXPECT_GE(waited, (kDhcpSecondsLimit - 1) * kSecond);
    EXPECT_LE(waited, kDhcpSecondsLimit * kSecond + kSecond / 10);
    EXPECT_EQ(info_.RouteTable, nullptr);
    EXPECT_TRUE(IsZeroAddress(info_.StationAddress));
  }
  EXPECT_TRUE(Traced("DHCP time out in 5s"));
}

TEST_F(Cable, AdapterWithoutIpv4Config2) {
  EXPECT_EQ(Start(Image()), EFI_UNSUPPORTED);
  EXPECT_EQ(info_.RouteTable, nullptr);
  EXPECT_EQ(gKelmCableProtocol.Start(&gKelmCableProtocol, Nic().Handle(), nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
