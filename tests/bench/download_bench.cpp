// The cost of the HTTP download path over the simulated network: a body of
// 1 MiB and one of 16 MiB, in segments of the TCP receive size. The client
// allocates the body once and copies each byte once, so the cost grows
// with the size and not faster.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "tests/firmware/net/simulated_network.h"
#include "update/net/http_client.h"

namespace {

constexpr UINTN kMebibyte = 1024 * 1024;
char kHost[] = "update.example.com";
char kPath[] = "/pub/board/image.zip";

// The body is one segment-sized block sent over and over: the peer shares
// it, so the measurement holds the client's copying and not the peer's.
std::vector<sim::net::Delivery> Response(UINTN size) {
  std::vector<sim::net::Delivery> out;
  out.push_back(sim::net::Bytes("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n"));
  std::vector<UINT8> block(kTcpSegmentSize);
  for (UINTN i = 0; i < block.size(); ++i) block[i] = static_cast<UINT8>(i * 7 + 1);
  const auto shared = std::make_shared<const std::vector<UINT8>>(std::move(block));
  for (UINTN at = 0; at + kTcpSegmentSize <= size; at += kTcpSegmentSize) out.push_back(sim::net::Bytes(shared));
  if (size % kTcpSegmentSize != 0)
    out.push_back(sim::net::Bytes(std::span<const UINT8>(shared->data(), size % kTcpSegmentSize)));
  return out;
}

void Download(benchmark::State &state) {
  const UINTN size = static_cast<UINTN>(state.range(0)) * kMebibyte;
  sim::Machine machine;
  gST = machine.SystemTable();
  gBS = machine.BootServices();
  gRT = machine.RuntimeServices();
  sim::net::Adapter nic(machine);
  std::vector<sim::net::Delivery> response = Response(size);
  nic.Tcp().Answer = [&response](const std::string &) { return response; };
  EFI_HANDLE image = nullptr;
  gBS->InstallProtocolInterface(&image, &gKelmDownloadProtocolGuid, EFI_NATIVE_INTERFACE, &image);
  gImageHandle = image;
  gKelmHttpProtocol.ImageHandle = image;
  gServerAddress = {{192, 0, 2, 80}};
  UINT8 station[4] = {192, 0, 2, 10}, mask[4] = {255, 255, 255, 0};
  HttpSession *session = nullptr;
  if (EFI_ERROR(gKelmHttpProtocol.HTTPInit(&gKelmHttpProtocol, &session, station, mask)) ||
      EFI_ERROR(gKelmHttpProtocol.HTTPConnect(&gKelmHttpProtocol, nic.Handle(), nullptr, session))) {
    state.SkipWithError("no connection");
    return;
  }
  gKelmDownloadProtocol.Session = session;
  for ([[maybe_unused]] auto _ : state) {
    const EFI_STATUS status =
        gKelmDownloadProtocol.Download_File(&gKelmDownloadProtocol, kHost, kPath, FALSE, FALSE, nullptr, nullptr);
    if (status != EFI_SUCCESS || session->ZipSize != size) {
      state.SkipWithError("download failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  gKelmDownloadProtocol.Session = nullptr;
  HTTPFreeSession(session);
}

BENCHMARK(Download)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
