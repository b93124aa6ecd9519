// The order of the front page's buttons: "FPLayoutOrder" holds the row
// index of each button of the strip in the order shown. Only an order
// that names every button once is used; any other falls back to the
// table's order.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/uefi/types.h"

inline constexpr CHAR16 kFrontPageOrderName[] = u"FPLayoutOrder";
inline constexpr EFI_GUID kFrontPageOrderGuid = {
    0x4DB88A62, 0x6721, 0x47A0, {0x90, 0x82, 0x28, 0x0B, 0x00, 0x32, 0x35, 0x94}};
inline constexpr UINT32 kFrontPageOrderAttributes = 7;  // non-volatile, boot and runtime access

inline constexpr UINTN kFrontPageButtons = 5;
inline constexpr UINT16 kFirstButtonRow = 5;  // rows 5-9 of the page table
using FrontPageOrder = std::array<UINT16, kFrontPageButtons>;

// The stored bytes as an order, or nothing when they are not ten bytes
// that name each of rows 5-9 once.
std::optional<FrontPageOrder> ParseFrontPageOrder(std::span<const UINT8> bytes);
constexpr FrontPageOrder TableFrontPageOrder() { return {5, 6, 7, 8, 9}; }
