// Hook ids, the typed groups of a hook table and the dispatchers over them.
// A group names its id, the engine's own raising function (the anchor,
// never called by dispatch) and the implementations in call order, all of
// the hook's own function type. Raising a present id calls every
// implementation in order; only an id missing from the table runs the
// raiser's default, once.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/types.h"

enum class HookId : UINT32 {
  DrawPostLogo = 0xFFFF0001,
  CheckPostPassword,
  EnterSetup,
  BeforeBoot,
  DriverEntry,
  HandshakeStart,
  TranslateKey,
  CheckPostKeys,
  BeforeLegacyBoot,
  AfterLegacyBoot,
  BeforeStartImage,
  AfterStartImage,
  AfterSave,
  AfterLoadDefaults,
  PostWaitIdle,
  Reserved10,
  Reserved11,
  Reserved12,
  Reserved13,
  EncodePassword,
  GetColorScheme,
  Beep,
  AfterRestoreUserDefaults,
  AfterLoadDefaultsTables,
  AfterLoadPreviousValues,
  ValueChanged,
  BootDevicePopup,
  BootMenuSelection,
  LoadDefaults,
  BeforeSetupReset,
  TranslateClick,
  BeforeBootEntry,
  AfterSignOn,
  AdjustLoadedPages,
  TextPostScreenReady,
  Reserved24,
  QuietBootExit,
  SetupDataReady,
  Reserved27,
};
static_assert(static_cast<UINT32>(HookId::EncodePassword) == 0xFFFF0014);
static_assert(static_cast<UINT32>(HookId::TranslateClick) == 0xFFFF001F);
static_assert(static_cast<UINT32>(HookId::Reserved27) == 0xFFFF0027);

struct VariableCache;
struct MessageBoxRecord;
struct ClickData;

// The fifteen colour attributes that the colour-scheme hook fills.
struct ColorSchemeTargets {
  UINT8 *Attribute[15] = {};
};

// The function type of each dispatch form.
using HookFunction = void (*)();
using HookPasswordFunction = UINTN (*)();
using HookKeyFunction = UINT32 (*)(KeyRecord *key);
using HookPostKeysFunction = void (*)(EFI_EVENT event, void *context);
using HookContextFunction = UINTN (*)(void *context);
using HookEncodeFunction = void (*)(CHAR16 *buffer, UINTN size);
using HookColorSchemeFunction = UINTN (*)(const ColorSchemeTargets &targets);
using HookLoadDefaultsFunction = void (*)(VariableCache *defaults, const MessageBoxRecord *box);
using HookClickFunction = UINT32 (*)(const ClickData *click);
using HookPairFunction = void (*)(UINTN arg1, UINTN arg2);

template <typename Fn, typename AnchorFn, size_t N>
struct HookGroup {
  using Function = Fn;
  HookId Id;
  AnchorFn Anchor;
  std::array<Fn, N> Implementations;
};

// A group of implementations of type Fn. The anchor is optional (nullptr)
// while the raising function does not exist yet.
template <typename Fn, typename AnchorFn, typename... Impl>
constexpr auto MakeHookGroup(HookId id, AnchorFn anchor, Impl... implementations) {
  return HookGroup<Fn, AnchorFn, sizeof...(Impl)>{id, anchor, {Fn(implementations)...}};
}

template <typename... Groups>
constexpr auto MakeHookTable(Groups... groups) {
  return std::tuple<Groups...>(groups...);
}

// True when each id appears once and the groups stand in id order.
template <typename Table>
constexpr bool HookIdsAscending(const Table &table) {
  return std::apply(
      [](const auto &...group) {
        UINT64 previous = 0;
        bool ascending = true;
        ((ascending = ascending && static_cast<UINT64>(group.Id) > previous, previous = static_cast<UINT64>(group.Id)),
         ...);
        return ascending;
      },
      table);
}

// The implementations of id, or nothing when the table has no group of
// that id with functions of type Fn.
template <typename Fn, typename Table>
std::optional<std::span<const Fn>> FindHookRange(const Table &table, HookId id) {
  std::optional<std::span<const Fn>> range;
  std::apply(
      [&](const auto &...group) {
        (
            [&] {
              using Group = std::remove_cvref_t<decltype(group)>;
              if constexpr (std::is_same_v<typename Group::Function, Fn>) {
                if (!range && group.Id == id) range = std::span<const Fn>(group.Implementations);
              }
            }(),
            ...);
      },
      table);
  return range;
}

// The forms without a result: no arguments, or two.
template <typename Table, typename... Args>
void InvokeHookWithArgs(const Table &table, HookId id, void (*fallback)(Args...), std::type_identity_t<Args>... args) {
  using Fn = void (*)(Args...);
  const auto range = FindHookRange<Fn>(table, id);
  if (!range) {
    fallback(args...);
    return;
  }
  for (Fn implementation : *range) implementation(args...);
}

template <typename Table>
void InvokeHook(const Table &table, HookId id, HookFunction fallback) {
  InvokeHookWithArgs(table, id, fallback);
}

// The forms that return the last implementation's result: 0 for a present
// hook without implementations, the default's result for an absent one.
template <typename Table, typename Result, typename... Args>
Result InvokeHookForResult(const Table &table, HookId id, Result (*fallback)(Args...),
                           std::type_identity_t<Args>... args) {
  using Fn = Result (*)(Args...);
  const auto range = FindHookRange<Fn>(table, id);
  if (!range) return fallback(args...);
  Result result{};
  for (Fn implementation : *range) result = implementation(args...);
  return result;
}

template <typename Table>
UINTN InvokeHookWithContext(const Table &table, HookId id, HookContextFunction fallback, void *context) {
  return InvokeHookForResult(table, id, fallback, context);
}

// Each implementation reports in its low byte whether it drew on the screen;
// the result is the last one with its low byte replaced by the OR of all.
template <typename Table>
UINTN DispatchCheckPostPassword(const Table &table, HookPasswordFunction fallback) {
  const auto range = FindHookRange<HookPasswordFunction>(table, HookId::CheckPostPassword);
  if (!range) return fallback();
  constexpr UINTN kLowByte = 0xFF;
  UINTN result = 0;
  UINTN drawn = 0;
  for (HookPasswordFunction implementation : *range) {
    result = implementation();
    drawn |= result & kLowByte;
  }
  return (result & ~kLowByte) | drawn;
}

// Each implementation works on a fresh copy of the caller's key, so none
// sees another's changes and the caller's record stays as it was.
template <typename Table>
UINT32 DispatchTranslateKey(const Table &table, HookKeyFunction fallback, const KeyRecord &key) {
  const auto range = FindHookRange<HookKeyFunction>(table, HookId::TranslateKey);
  if (!range) {
    KeyRecord copy = key;
    return fallback(&copy);
  }
  UINT32 action = 0;
  for (HookKeyFunction implementation : *range) {
    KeyRecord copy = key;
    action = implementation(&copy);
  }
  return action;
}
