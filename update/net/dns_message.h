// The wire form of the one DNS exchange the updater makes: an A query for a
// host name, and the check of the reply that takes the first A record of
// class IN from its answers.
#pragma once

#include <span>

#include "platform/uefi/protocols/service_binding.h"

inline constexpr UINTN kDnsQueryLimit = 128;
inline constexpr UINTN kDnsLabelLimit = 31;

// Writes the query into out; returns its length, or 0 when the name is
// empty, has an empty label or one over kDnsLabelLimit characters, or the
// query would not fit.
UINTN BuildDnsQuery(const CHAR8 *hostName, UINT16 id, std::span<UINT8> out);

// Checks the reply against the query it answers and, when it carries an A
// record of class IN, writes the address. EFI_SUCCESS, EFI_NOT_FOUND when
// the reply is sound but has no such record, EFI_PROTOCOL_ERROR for a reply
// that does not answer this query or is malformed.
EFI_STATUS ParseDnsReply(std::span<const UINT8> reply, std::span<const UINT8> query, EFI_IPv4_ADDRESS *address);
