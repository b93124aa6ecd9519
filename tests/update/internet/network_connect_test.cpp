// Connecting on the scripted network: which adapter each step uses, the
// addresses and routes each channel gets, the retries, and the services
// stopped when a connection is abandoned.
#include <gtest/gtest.h>

#include "resources/build_settings.h"
#include "tests/update/internet/internet_test.h"
#include "update/internet/network_errors.h"

namespace internet_test {
namespace {

// Taken from the build setting byte by byte, so the expectations follow the setting and compare
// directly with a Channel's addresses.
const Address kFallback = {build_settings::kFallbackResolver[0], build_settings::kFallbackResolver[1],
                           build_settings::kFallbackResolver[2], build_settings::kFallbackResolver[3]};

class NetworkConnect : public InternetTest {
 protected:
  // ConnectNetwork takes no argument and reads the type from the global, so that is set first.
  // Tests call this more than once, so installing the protocols must also succeed when repeated.
  EFI_STATUS Connect(ConnectionType type) {
    gConnectionType = type;
    EXPECT_EQ(InstallNetworkProtocols(), EFI_SUCCESS);
    return ConnectNetwork();
  }
};

TEST_F(NetworkConnect, DhcpGoesOnWithTheAdapterThatTookTheLease) {
  // The DNS and HTTP clients list the adapters in another order than the
  // cable client: each channel must still be opened on the leased adapter.
  Net().CableList = {adapterA_, adapterB_};
  Net().DnsList = {adapterB_, adapterA_};
  Net().HttpList = {adapterB_, adapterA_};
  // The first adapter times out, so the lease can only come from the second, which is first in the
  // DNS and HTTP lists and second in the cable list.
  Net().DeadCables = {adapterA_};
  ASSERT_EQ(Connect(ConnectionType::Dhcp), EFI_SUCCESS);
  EXPECT_EQ(Net().Started, (std::vector<EFI_HANDLE>{adapterA_, adapterB_}));
  ASSERT_EQ(Net().Dns.size(), 1u);
  ASSERT_EQ(Net().Http.size(), 1u);
  EXPECT_EQ(Net().Dns[0].Nic, adapterB_);
  EXPECT_EQ(Net().Http[0].Nic, adapterB_);
  // The lease's own resolver is not asked: lookups go to the fallback.
  EXPECT_EQ(Net().Dns[0].Server, kFallback);
  EXPECT_EQ(Net().Dns[0].Station, (Address{192, 0, 2, 100}));
  EXPECT_EQ(Net().Dns[0].Mask, (Address{255, 255, 255, 0}));
  // The default route that CableStart puts in the lease, expected unchanged on both channels.
  const std::vector<Route> leased = {{{0, 0, 0, 0}, {0, 0, 0, 0}, {192, 0, 2, 1}}};
  EXPECT_EQ(Net().Dns[0].Routes, leased);
  EXPECT_EQ(Net().Http[0].Routes, leased);
  EXPECT_EQ(Net().Http[0].Station, (Address{192, 0, 2, 100}));
  EXPECT_EQ(Net().Host, "update.example.com");
  EXPECT_TRUE(gNetworkOnline);
  EXPECT_EQ(gConnectedType, ConnectionType::Dhcp);
  EXPECT_NE(gKelmDownload->Session, nullptr) << "the download shares the connected session";
}

// Covers an empty adapter list and adapters that time out. In each case no link came up, so there
// is no client to stop and no DNS session may be opened.
TEST_F(NetworkConnect, ALinkThatDoesNotComeUpIsReportedAndNothingIsStopped) {
  struct Case {
    const char *What;
    std::vector<EFI_HANDLE> Cables;
    std::vector<EFI_HANDLE> Dead;
  };
  const Case cases[] = {
      {"no adapter", {}, {}},
      {"one adapter without a lease", {adapterA_}, {adapterA_}},
      {"two adapters without a lease", {adapterA_, adapterB_}, {adapterA_, adapterB_}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    Net().CableList = c.Cables;
    Net().DeadCables = c.Dead;
    // The cases share one script, so what is checked for absence is cleared before each attempt.
    Net().CableStops = 0;
    Net().Dns.clear();
    // Any error will do, as an empty list and a timeout need not end with the same code.
    EXPECT_TRUE(EFI_ERROR(Connect(ConnectionType::Dhcp)));
    EXPECT_EQ(MessageTitle(), u"Connection Failed.");
    EXPECT_EQ(Net().CableStops, 0);
    EXPECT_TRUE(Net().Dns.empty());
    EXPECT_FALSE(gNetworkOnline);
  }
}

TEST_F(NetworkConnect, PppoeStopsTheServiceItLeavesAndUsesTheSessionsAddresses) {
  Net().PppoeList = {adapterA_, adapterB_};
  // DNS lists the second adapter first and HTTP lists it last, so choosing by position could not
  // satisfy both checks.
  Net().DnsList = {adapterB_, adapterA_};
  Net().HttpList = {adapterA_, adapterB_};
  Net().MuteConcentrators = {adapterA_};
  std::u16string account(50, u'a');
  // The 50 characters are cut to 40 before the copy. The temporary string lives until the end of
  // this statement, so its pointer is valid for the call.
  StrCpyS(gPppoeAccount, kPppoeTextCapacity, reinterpret_cast<const CHAR16 *>(account.substr(0, 40).c_str()));
  StrCpyS(gPppoePassword, kPppoeTextCapacity, u"secret");
  ASSERT_EQ(Connect(ConnectionType::Pppoe), EFI_SUCCESS);
  EXPECT_EQ(Net().PppoeInits, (std::vector<EFI_HANDLE>{adapterA_, adapterB_}));
  EXPECT_EQ(Net().PppoeStops, (std::vector<EFI_HANDLE>{adapterA_})) << "the first adapter's service is stopped";
  EXPECT_EQ(Net().LoginName, std::string(40, 'a'));
  EXPECT_EQ(Net().LoginPassword, "secret");
  ASSERT_EQ(Net().Dns.size(), 1u);
  EXPECT_EQ(Net().Dns[0].Nic, adapterB_);
  EXPECT_EQ(Net().Http[0].Nic, adapterB_);
  EXPECT_EQ(Net().Dns[0].Server, (Address{100, 64, 0, 1})) << "the peer's resolver";
  EXPECT_EQ(Net().Dns[0].Station, (Address{100, 64, 0, 7}));
  // The session supplies two addresses and no mask; the link is point to point, so a mask covering
  // the single host is expected.
  EXPECT_EQ(Net().Dns[0].Mask, (Address{255, 255, 255, 255}));
  EXPECT_FALSE(Net().Dns[0].HadRoutes);
  EXPECT_FALSE(Net().Http[0].HadRoutes);
  EXPECT_EQ(Net().Http[0].Station, (Address{100, 64, 0, 7}));
  EXPECT_EQ(Net().Http[0].Mask, (Address{255, 255, 255, 255}));
  EXPECT_TRUE(gNetworkOnline);
}

TEST_F(NetworkConnect, APppoeLookupThatTimesOutTriesTheFallbackTwiceThenEndsTheSession) {
  Net().PppoeList = {adapterA_};
  Net().DnsList = {adapterA_};
  Net().HttpList = {adapterA_};
  // Exactly three failures are queued, and a fourth lookup would succeed. The expected timeout
  // therefore also proves that the flow gives up after the third attempt.
  Net().Lookups = {EFI_TIMEOUT, EFI_TIMEOUT, EFI_TIMEOUT};
  EXPECT_EQ(Connect(ConnectionType::Pppoe), EFI_TIMEOUT);
  ASSERT_EQ(Net().Dns.size(), 3u) << "a new session for each attempt";
  EXPECT_EQ(Net().Dns[0].Server, (Address{100, 64, 0, 1}));
  EXPECT_EQ(Net().Dns[1].Server, kFallback);
  EXPECT_EQ(Net().Dns[2].Server, kFallback);
  // The HTTP channel is opened only once the host name has been resolved.
  EXPECT_TRUE(Net().Http.empty());
  EXPECT_EQ(MessageTitle(), u"Connection Failed.");
  EXPECT_EQ(Net().PppoeStops, (std::vector<EFI_HANDLE>{adapterA_})) << "the session is ended";
  EXPECT_FALSE(gNetworkOnline);
}

TEST_F(NetworkConnect, APppoeDiscoveryFailingOnBothAdaptersResetsTheLastAndEndsIt) {
  Net().PppoeList = {adapterA_, adapterB_};
  Net().MuteConcentrators = {adapterA_, adapterB_};
  EXPECT_TRUE(EFI_ERROR(Connect(ConnectionType::Pppoe)));
  // One reset for two failed adapters: moving on from the first only stops its service, while the
  // last is reset as well as stopped.
  EXPECT_EQ(Net().MnpResets, 1);
  EXPECT_EQ(Net().PppoeStops, (std::vector<EFI_HANDLE>{adapterA_, adapterB_})) << "no service is left running";
  EXPECT_TRUE(Net().Dns.empty());
}

TEST_F(NetworkConnect, AFailedPppoeAttemptStopsItsServicesWhileAnotherLinkIsUp) {
  // Ending the link stops the client of the link in force, here the cable:
  // the attempt must stop the services it made itself.
  struct Case {
    const char *What;
    std::vector<EFI_HANDLE> Adapters;
    std::vector<EFI_HANDLE> Mute;
    std::vector<EFI_HANDLE> Refused;
    // Lists each expected stop once and in order, so a service stopped twice fails the case just
    // as one left running does.
    std::vector<EFI_HANDLE> Stopped;
  };
  const Case cases[] = {
      {"discovery fails on both adapters", {adapterA_, adapterB_}, {adapterA_, adapterB_}, {}, {adapterA_, adapterB_}},
      {"the session fails on the only adapter", {adapterA_}, {}, {adapterA_}, {adapterA_}},
      {"the session fails on both adapters",
       {adapterA_, adapterB_},
       {},
       {adapterA_, adapterB_},
       {adapterA_, adapterB_}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    // Every client sees the first adapter here, so the cable link comes up before the PPPoE
    // attempt is made over it.
    Net().CableList = Net().DnsList = Net().HttpList = {adapterA_};
    Net().MuteConcentrators.clear();
    Net().RefusedLogins.clear();
    ASSERT_EQ(Connect(ConnectionType::Dhcp), EFI_SUCCESS);
    Net().PppoeList = c.Adapters;
    Net().MuteConcentrators = c.Mute;
    Net().RefusedLogins = c.Refused;
    // Cleared after the cable link is up, so only stops made by the PPPoE attempt are counted.
    Net().PppoeStops.clear();
    Net().CableStops = 0;
    EXPECT_TRUE(EFI_ERROR(Connect(ConnectionType::Pppoe)));
    EXPECT_EQ(Net().PppoeStops, c.Stopped) << "no service is left running";
    EXPECT_EQ(Net().CableStops, 1) << "the cable link is ended with the message";
    EXPECT_FALSE(gNetworkOnline);
  }
}

TEST_F(NetworkConnect, AFixedAddressHasOneDefaultRouteThroughItsGateway) {
  Net().DnsList = {adapterA_};
  Net().HttpList = {adapterA_};
  // The globals hold one octet per UINT16, while the channels record bytes; the expected addresses
  // below show the narrowed values.
  const UINT16 ip[4] = {10, 1, 2, 3}, mask[4] = {255, 255, 0, 0}, gateway[4] = {10, 1, 0, 254}, dns[4] = {10, 1, 0, 53};
  CopyMem(gFixedIpAddress, ip, sizeof(ip));
  CopyMem(gFixedIpSubnetMask, mask, sizeof(mask));
  CopyMem(gFixedIpGateway, gateway, sizeof(gateway));
  CopyMem(gFixedIpDnsServer, dns, sizeof(dns));
  gNicIndex = 0;
  ASSERT_EQ(Connect(ConnectionType::FixedIp), EFI_SUCCESS);
  const std::vector<Route> route = {{{0, 0, 0, 0}, {0, 0, 0, 0}, {10, 1, 0, 254}}};
  ASSERT_EQ(Net().Dns.size(), 1u);
  EXPECT_EQ(Net().Dns[0].Routes, route);
  EXPECT_EQ(Net().Http[0].Routes, route);
  EXPECT_EQ(Net().Dns[0].Server, (Address{10, 1, 0, 53}));
  EXPECT_EQ(Net().Dns[0].Station, (Address{10, 1, 2, 3}));
  EXPECT_EQ(Net().Dns[0].Mask, (Address{255, 255, 0, 0}));
  EXPECT_EQ(Net().Http[0].Station, (Address{10, 1, 2, 3}));
  EXPECT_TRUE(Net().Started.empty()) << "no DHCP on a fixed address";
}

}  // namespace
}  // namespace internet_test
