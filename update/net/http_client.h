// The HTTP client of the updater, published as two protocols on the handle
// of the network protocols: one sets up the connection and fetches the
// update index, the other downloads the archive and reports its progress.
// Both share one session and its keep-alive TCP connection to port 80.
#pragma once

#include "update/net/tcp4_channel.h"
#include "update/net/update_index.h"

inline constexpr EFI_GUID gKelmHttpProtocolGuid = {
    0x91B026B9, 0x6411, 0x4E82, {0x84, 0x26, 0x3A, 0xB1, 0x7C, 0x27, 0xFC, 0x56}};
inline constexpr EFI_GUID gKelmDownloadProtocolGuid = {
    0xF43B7AC1, 0xF230, 0x4037, {0xB2, 0x08, 0x09, 0x5D, 0x64, 0x85, 0x8C, 0xB6}};

// What the HTTP members return when the exchange itself failed: the request
// could not be sent, or the response was not a 200 with a positive length.
inline constexpr EFI_STATUS kHttpFailed = static_cast<EFI_STATUS>(-1);

inline constexpr UINTN kOutFileNameSize = 128;
inline constexpr UINTN kUsbFileNameSize = 16;

struct HttpSession {
  IpInfo *Routes = nullptr;
  void *Rom = nullptr;  // the unpacked image
  UINTN RomSize = 0;
  void *ZipBuffer = nullptr;  // the downloaded body
  UINTN ZipSize = 0;
  CHAR16 OutFileName[kOutFileNameSize] = {};  // the archive entry's name
  Tcp4Pack *Channel = nullptr;
  EFI_HANDLE ImageHandle = nullptr;
  EFI_HANDLE Handle = nullptr;
  UINT64 IndexCount = 0;
  IdxRecord *IndexRecords = nullptr;
  EFI_TCP4_CONFIG_DATA *TcpConfigData = nullptr;
  // Where the connection goes, kept for connecting again.
  EFI_HANDLE Nic = nullptr;
  EFI_IPv4_ADDRESS ServerAddress = {};
};

struct KelmHttpProtocol {
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  HttpSession *Session;
  EFI_STATUS(EFIAPI *DeviceHandle)(KelmHttpProtocol *This, UINTN *Count, EFI_HANDLE **Handles);
  EFI_STATUS(EFIAPI *ParseIPv4)(CHAR16 *Text, UINT8 Out[4]);
  EFI_STATUS(EFIAPI *HTTPInit)(KelmHttpProtocol *This, HttpSession **Session, UINT8 Station[4], UINT8 SubnetMask[4]);
  EFI_STATUS(EFIAPI *HTTPConnect)(KelmHttpProtocol *This, EFI_HANDLE Nic, IpInfo *Routes, HttpSession *Session);
  EFI_STATUS(EFIAPI *GET_Idx)(KelmHttpProtocol *This, HttpSession *Session, CHAR8 *Host, CHAR8 *Path);
  void *Reserved;
  EFI_STATUS(EFIAPI *Disconnect)(KelmHttpProtocol *This, HttpSession *Session);
  // Name of the file written to USB volumes; holds kUsbFileNameSize
  // characters.
  CHAR16 *FileName;
};

struct KelmDownloadProtocol {
  HttpSession *Session;
  EFI_STATUS(EFIAPI *Download_File)(KelmDownloadProtocol *This, CHAR8 *Host, CHAR8 *Path, BOOLEAN Unzip,
                                    BOOLEAN CopyToUsb, void **Image, UINTN *ImageSize);
  EFI_STATUS(EFIAPI *GetProgress)(KelmDownloadProtocol *This, UINT64 *Total, UINT64 *Received);
};

extern KelmHttpProtocol gKelmHttpProtocol;
extern KelmDownloadProtocol gKelmDownloadProtocol;

// The announced length of the body being received and the bytes so far;
// both 0 when no transfer runs.
extern volatile UINT64 gDownloadTotal;
extern volatile UINT64 gDownloadReceived;
// Run by the receive loop after each segment: the download window's redraw,
// which reads no input. Null runs nothing.
extern void (*gDownloadProgressStep)();

// Sends a GET for path on the session's connection. When the server has
// closed the idle connection, connects once more first.
EFI_STATUS HTTP_GET(HttpSession *session, const CHAR8 *host, const CHAR8 *path);
// Receives one response; on success *body is a pool block of *received
// bytes, exactly the announced length. On failure nothing is kept.
EFI_STATUS HTTP_RecieveFile(HttpSession *session, Tcp4Pack *pack, void **body, UINTN *received);

// One request and its response. A server that closed the connection before
// answering (a keep-alive connection it dropped just as the request went
// out) gets the request once more on a new connection.
EFI_STATUS HttpExchange(HttpSession *session, const CHAR8 *host, const CHAR8 *path, void **body, UINTN *size);

// Closes the session's channel and frees the session and what it holds.
void HTTPFreeSession(HttpSession *session);
