// The consoles a test attaches: text output that records what is written,
// text input with a key queue, graphics output over a frame in memory,
// console control, EDID and the core pointer.
#include <cstring>
#include <deque>

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"
#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

constexpr UINTN kTextColumns = 80;
constexpr UINTN kTextRows = 25;

struct TextOut {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL Protocol{};
  SIMPLE_TEXT_OUTPUT_MODE Mode{1, 0, 0x07, 0, 0, TRUE};
  std::u16string Text;
  size_t Clears = 0;
};

struct KeyPress {
  EFI_KEY_DATA Data{};
};

struct TextIn {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL Protocol{};
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL ProtocolEx{};
  std::deque<EFI_KEY_DATA> Keys;
  UINT8 Toggles = EFI_TOGGLE_STATE_VALID;
  std::vector<std::pair<EFI_KEY_DATA, EFI_KEY_NOTIFY_FUNCTION>> Notifies;
};

struct Graphics {
  EFI_GRAPHICS_OUTPUT_PROTOCOL Protocol{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE Mode{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Info{};
  std::vector<std::pair<UINT32, UINT32>> Modes;
  std::vector<UINT32> Frame;
  std::vector<UINT8> DevicePath;
};

struct Pointer {
  CORE_POINTER_PROTOCOL Protocol{};
  INT32 X = 0, Y = 0, Z = 0;
  std::deque<CorePointerButton> Buttons;
};

struct Control {
  EFI_CONSOLE_CONTROL_PROTOCOL Protocol{};
  EFI_CONSOLE_CONTROL_SCREEN_MODE Mode = EfiConsoleControlScreenText;
};

struct Edid {
  EFI_EDID_ACTIVE_PROTOCOL Protocol{};
  std::vector<UINT8> Bytes;
};

}  // namespace

// All consoles of one machine; each protocol struct opens its record, so
// This leads back to the record.
struct Consoles {
  std::vector<std::unique_ptr<TextOut>> Outputs;
  std::vector<std::unique_ptr<TextIn>> Inputs;
  std::vector<std::unique_ptr<Graphics>> Screens;
  std::vector<std::unique_ptr<Pointer>> Pointers;
  std::vector<std::unique_ptr<Control>> Controls;
  std::vector<std::unique_ptr<Edid>> Edids;
};

void ConsolesDeleter::operator()(Consoles *consoles) const { delete consoles; }

namespace {

template <typename Record, typename Protocol>
Record &Of(Protocol *self) {
  return *reinterpret_cast<Record *>(const_cast<std::remove_const_t<Protocol> *>(self));
}

Consoles &All(Machine::Impl &m = Current()) {
  if (!m.consoles_) m.consoles_.reset(new Consoles);
  return *m.consoles_;
}

// --- Text output --------------------------------------------------------

EFI_STATUS EFIAPI OutReset(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, BOOLEAN) {
  TextOut &out = Of<TextOut>(self);
  out.Mode.CursorColumn = out.Mode.CursorRow = 0;
  out.Mode.Attribute = 0x07;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI OutputString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, const CHAR16 *string) {
  if (auto fault = Current().Enter("OutputString", TPL_NOTIFY)) return *fault;
  if (string == nullptr) return EFI_INVALID_PARAMETER;
  TextOut &out = Of<TextOut>(self);
  for (const CHAR16 *c = string; *c != 0; ++c) {
    out.Text.push_back(*c);
    if (*c == u'\n') {
      out.Mode.CursorRow = std::min<INT32>(out.Mode.CursorRow + 1, kTextRows - 1);
    } else if (*c == u'\r') {
      out.Mode.CursorColumn = 0;
    } else if (*c == u'\b') {
      if (out.Mode.CursorColumn > 0) --out.Mode.CursorColumn;
    } else if (++out.Mode.CursorColumn >= static_cast<INT32>(kTextColumns)) {
      out.Mode.CursorColumn = 0;
      out.Mode.CursorRow = std::min<INT32>(out.Mode.CursorRow + 1, kTextRows - 1);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TestString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, const CHAR16 *string) {
  return string == nullptr ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS EFIAPI QueryTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN mode, UINTN *columns, UINTN *rows) {
  if (columns == nullptr || rows == nullptr) return EFI_INVALID_PARAMETER;
  if (mode != 0) return EFI_UNSUPPORTED;
  *columns = kTextColumns;
  *rows = kTextRows;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, UINTN mode) {
  if (mode != 0) return EFI_UNSUPPORTED;
  TextOut &out = Of<TextOut>(self);
  out.Mode.CursorColumn = out.Mode.CursorRow = 0;
  ++out.Clears;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetAttribute(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, UINTN attribute) {
  if (attribute > 0x7F) return EFI_UNSUPPORTED;
  Of<TextOut>(self).Mode.Attribute = static_cast<INT32>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self) {
  TextOut &out = Of<TextOut>(self);
  out.Mode.CursorColumn = out.Mode.CursorRow = 0;
  ++out.Clears;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetCursorPosition(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, UINTN column, UINTN row) {
  if (column >= kTextColumns || row >= kTextRows) return EFI_UNSUPPORTED;
  TextOut &out = Of<TextOut>(self);
  out.Mode.CursorColumn = static_cast<INT32>(column);
  out.Mode.CursorRow = static_cast<INT32>(row);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI EnableCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, BOOLEAN visible) {
  Of<TextOut>(self).Mode.CursorVisible = visible;
  return EFI_SUCCESS;
}

// --- Text input ---------------------------------------------------------

EFI_STATUS EFIAPI InReset(EFI_SIMPLE_TEXT_INPUT_PROTOCOL *self, BOOLEAN) {
  Of<TextIn>(self).Keys.clear();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL *self, EFI_INPUT_KEY *key) {
  if (auto fault = Current().Enter("ReadKeyStroke", TPL_NOTIFY)) return *fault;
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  TextIn &in = Of<TextIn>(self);
  if (in.Keys.empty()) return EFI_NOT_READY;
  *key = in.Keys.front().Key;
  in.Keys.pop_front();
  return EFI_SUCCESS;
}

TextIn &OfEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self) {
  return *reinterpret_cast<TextIn *>(reinterpret_cast<UINT8 *>(self) - offsetof(TextIn, ProtocolEx));
}

EFI_STATUS EFIAPI InResetEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self, BOOLEAN) {
  OfEx(self).Keys.clear();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadKeyStrokeEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self, EFI_KEY_DATA *key) {
  if (auto fault = Current().Enter("ReadKeyStrokeEx", TPL_NOTIFY)) return *fault;
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  TextIn &in = OfEx(self);
  if (in.Keys.empty()) return EFI_NOT_READY;
  *key = in.Keys.front();
  in.Keys.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetState(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self, UINT8 *toggles) {
  if (toggles == nullptr) return EFI_INVALID_PARAMETER;
  if ((*toggles & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  OfEx(self).Toggles = *toggles;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterKeyNotify(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self, EFI_KEY_DATA *key,
                                    EFI_KEY_NOTIFY_FUNCTION function, void **handle) {
  if (key == nullptr || function == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  TextIn &in = OfEx(self);
  in.Notifies.emplace_back(*key, function);
  *handle = reinterpret_cast<void *>(in.Notifies.size());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnregisterKeyNotify(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self, void *handle) {
  TextIn &in = OfEx(self);
  const auto index = reinterpret_cast<UINTN>(handle);
  if (index == 0 || index > in.Notifies.size() || in.Notifies[index - 1].second == nullptr)
    return EFI_INVALID_PARAMETER;
  in.Notifies[index - 1].second = nullptr;
  return EFI_SUCCESS;
}

// A wait event's check: signalled while keys are pending.
void EFIAPI KeyWaitNotify(EFI_EVENT event, void *context) {
  auto *in = static_cast<TextIn *>(context);
  if (!in->Keys.empty()) Current().Signal(static_cast<Event *>(event));
}

// --- Graphics output ----------------------------------------------------

void ApplyMode(Graphics &g, UINT32 mode) {
  g.Mode.Mode = mode;
  const auto [width, height] = g.Modes[mode];
  g.Info = {0, width, height, PixelBlueGreenRedReserved8BitPerColor, {}, width};
  g.Frame.assign(static_cast<size_t>(width) * height, 0);
  g.Mode.Info = &g.Info;
  g.Mode.SizeOfInfo = sizeof g.Info;
  g.Mode.FrameBufferBase = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(g.Frame.data());
  g.Mode.FrameBufferSize = g.Frame.size() * sizeof(UINT32);
}

EFI_STATUS EFIAPI QueryGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *self, UINT32 mode, UINTN *size,
                                    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION **info) {
  Machine::Impl &m = Current();
  if (size == nullptr || info == nullptr) return EFI_INVALID_PARAMETER;
  Graphics &g = Of<Graphics>(self);
  if (mode >= g.Modes.size()) return EFI_INVALID_PARAMETER;
  auto *copy =
      static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *>(m.Allocate(sizeof(EFI_GRAPHICS_OUTPUT_MODE_INFORMATION)));
  *copy = {0,  g.Modes[mode].first, g.Modes[mode].second, PixelBlueGreenRedReserved8BitPerColor,
           {}, g.Modes[mode].first};
  *info = copy;
  *size = sizeof(*copy);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *self, UINT32 mode) {
  if (auto fault = Current().Enter("SetMode", TPL_NOTIFY)) return *fault;
  Graphics &g = Of<Graphics>(self);
  if (mode >= g.Modes.size()) return EFI_UNSUPPORTED;
  ApplyMode(g, mode);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *buffer,
                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX, UINTN sourceY, UINTN destinationX,
                      UINTN destinationY, UINTN width, UINTN height, UINTN delta) {
  if (auto fault = Current().Enter("Blt", TPL_NOTIFY)) return *fault;
  Graphics &g = Of<Graphics>(self);
  const UINTN screenWidth = g.Info.HorizontalResolution;
  const UINTN screenHeight = g.Info.VerticalResolution;
  if (operation >= EfiGraphicsOutputBltOperationMax || width == 0 || height == 0) return EFI_INVALID_PARAMETER;
  if (operation != EfiBltVideoToVideo && buffer == nullptr) return EFI_INVALID_PARAMETER;
  auto fits = [&](UINTN x, UINTN y) {
    return x <= screenWidth && width <= screenWidth - x && y <= screenHeight && height <= screenHeight - y;
  };
  const UINTN stride = delta == 0 ? width : delta / sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  auto pixel = [](EFI_GRAPHICS_OUTPUT_BLT_PIXEL p) {
    UINT32 v;
    std::memcpy(&v, &p, sizeof v);
    return v;
  };
  switch (operation) {
    case EfiBltVideoFill:
      if (!fits(destinationX, destinationY)) return EFI_INVALID_PARAMETER;
      for (UINTN y = 0; y < height; ++y)
        for (UINTN x = 0; x < width; ++x)
          g.Frame[(destinationY + y) * screenWidth + destinationX + x] = pixel(buffer[0]);
      break;
    case EfiBltVideoToBltBuffer:
      if (!fits(sourceX, sourceY)) return EFI_INVALID_PARAMETER;
      for (UINTN y = 0; y < height; ++y)
        for (UINTN x = 0; x < width; ++x)
          std::memcpy(&buffer[(destinationY + y) * stride + destinationX + x],
                      &g.Frame[(sourceY + y) * screenWidth + sourceX + x], sizeof(UINT32));
      break;
    case EfiBltBufferToVideo:
      if (!fits(destinationX, destinationY)) return EFI_INVALID_PARAMETER;
      for (UINTN y = 0; y < height; ++y)
        for (UINTN x = 0; x < width; ++x)
          g.Frame[(destinationY + y) * screenWidth + destinationX + x] =
              pixel(buffer[(sourceY + y) * stride + sourceX + x]);
      break;
    case EfiBltVideoToVideo: {
      if (!fits(sourceX, sourceY) || !fits(destinationX, destinationY)) return EFI_INVALID_PARAMETER;
      std::vector<UINT32> copy(width * height);
      for (UINTN y = 0; y < height; ++y)
        for (UINTN x = 0; x < width; ++x) copy[y * width + x] = g.Frame[(sourceY + y) * screenWidth + sourceX + x];
      for (UINTN y = 0; y < height; ++y)
        for (UINTN x = 0; x < width; ++x)
          g.Frame[(destinationY + y) * screenWidth + destinationX + x] = copy[y * width + x];
      break;
    }
    default:
      return EFI_INVALID_PARAMETER;
  }
  return EFI_SUCCESS;
}

// --- Console control, pointer ------------------------------------------

EFI_STATUS EFIAPI GetControlMode(EFI_CONSOLE_CONTROL_PROTOCOL *self, EFI_CONSOLE_CONTROL_SCREEN_MODE *mode,
                                 BOOLEAN *gopExists, BOOLEAN *stdInLocked) {
  if (mode == nullptr) return EFI_INVALID_PARAMETER;
  *mode = Of<Control>(self).Mode;
  if (gopExists != nullptr) *gopExists = All().Screens.empty() ? FALSE : TRUE;
  if (stdInLocked != nullptr) *stdInLocked = FALSE;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetControlMode(EFI_CONSOLE_CONTROL_PROTOCOL *self, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (mode >= EfiConsoleControlScreenMaxValue) return EFI_INVALID_PARAMETER;
  Of<Control>(self).Mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL *, CHAR16 *) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI PointerSimple(CORE_POINTER_PROTOCOL *) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI PointerSetArea(CORE_POINTER_PROTOCOL *, UINT32, UINT32, UINT32, UINT32) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI PointerSetMode(CORE_POINTER_PROTOCOL *, UINT32) { return EFI_SUCCESS; }

EFI_STATUS EFIAPI PointerGetPosition(CORE_POINTER_PROTOCOL *self, INT32 *x, INT32 *y, INT32 *z) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  Pointer &p = Of<Pointer>(self);
  *x = p.X;
  *y = p.Y;
  if (z != nullptr) *z = p.Z;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PointerGetButton(CORE_POINTER_PROTOCOL *self, UINT32 *code) {
  if (code == nullptr) return EFI_INVALID_PARAMETER;
  Pointer &p = Of<Pointer>(self);
  if (p.Buttons.empty()) return EFI_NOT_READY;
  *code = static_cast<UINT32>(p.Buttons.front());
  p.Buttons.pop_front();
  return EFI_SUCCESS;
}

BOOLEAN EFIAPI PointerIsBusy(CORE_POINTER_PROTOCOL *) { return FALSE; }

EFI_EVENT KeyEvent(Machine::Impl &m, TextIn *in) {
  EFI_EVENT event = nullptr;
  m.NewEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, KeyWaitNotify, in, nullptr, &event);
  static_cast<Event *>(event)->Internal = true;
  return event;
}

}  // namespace

EFI_HANDLE Machine::AttachTextOutput() {
  auto out = std::make_unique<TextOut>();
  out->Protocol = {OutReset,     OutputString, TestString,        QueryTextMode, SetTextMode,
                   SetAttribute, ClearScreen,  SetCursorPosition, EnableCursor,  &out->Mode};
  EFI_HANDLE handle = impl_->InstallInternal(nullptr, gEfiSimpleTextOutProtocolGuid, &out->Protocol);
  EFI_SYSTEM_TABLE &st = impl_->systemTable_;
  st.ConOut = st.StdErr = &out->Protocol;
  st.ConsoleOutHandle = st.StandardErrorHandle = handle;
  impl_->UpdateTableCrcs();
  All(*impl_).Outputs.push_back(std::move(out));
  return handle;
}

EFI_HANDLE Machine::AttachTextInput() {
  auto in = std::make_unique<TextIn>();
  in->Protocol = {InReset, ReadKeyStroke, KeyEvent(*impl_, in.get())};
  in->ProtocolEx = {InResetEx, ReadKeyStrokeEx,   KeyEvent(*impl_, in.get()),
                    SetState,  RegisterKeyNotify, UnregisterKeyNotify};
  EFI_HANDLE handle = impl_->InstallInternal(nullptr, gEfiSimpleTextInProtocolGuid, &in->Protocol);
  impl_->InstallInternal(handle, gEfiSimpleTextInputExProtocolGuid, &in->ProtocolEx);
  impl_->systemTable_.ConIn = &in->Protocol;
  impl_->systemTable_.ConsoleInHandle = handle;
  impl_->UpdateTableCrcs();
  All(*impl_).Inputs.push_back(std::move(in));
  return handle;
}

EFI_HANDLE Machine::AttachGraphicsOutput(UINT32 width, UINT32 height, bool withDevicePath) {
  auto g = std::make_unique<Graphics>();
  g->Modes.emplace_back(width, height);
  for (const auto &[w, h] : {std::pair<UINT32, UINT32>{800, 600}, {640, 480}})
    if (w != width || h != height) g->Modes.emplace_back(w, h);
  g->Mode.MaxMode = static_cast<UINT32>(g->Modes.size());
  ApplyMode(*g, 0);
  g->Protocol = {QueryGraphicsMode, SetGraphicsMode, Blt, &g->Mode};
  EFI_HANDLE handle = nullptr;
  if (withDevicePath) {
    // PciRoot(0)/Pci(2,0): where a display adapter sits.
    g->DevicePath = {ACPI_DEVICE_PATH,
                     1,
                     12,
                     0,
                     0xD0,
                     0x41,
                     0x03,
                     0x0A,
                     0,
                     0,
                     0,
                     0,
                     HARDWARE_DEVICE_PATH,
                     HW_PCI_DP,
                     6,
                     0,
                     0,
                     2,
                     END_DEVICE_PATH_TYPE,
                     END_ENTIRE_DEVICE_PATH_SUBTYPE,
                     4,
                     0};
    handle = impl_->InstallInternal(nullptr, gEfiDevicePathProtocolGuid, g->DevicePath.data());
  }
  handle = impl_->InstallInternal(handle, gEfiGraphicsOutputProtocolGuid, &g->Protocol);
  All(*impl_).Screens.push_back(std::move(g));
  return handle;
}

EFI_HANDLE Machine::AttachConsoleControl() {
  auto c = std::make_unique<Control>();
  c->Protocol = {GetControlMode, SetControlMode, LockStdIn};
  EFI_HANDLE handle = impl_->InstallInternal(nullptr, gEfiConsoleControlProtocolGuid, &c->Protocol);
  All(*impl_).Controls.push_back(std::move(c));
  return handle;
}

EFI_HANDLE Machine::AttachCorePointer() {
  auto p = std::make_unique<Pointer>();
  CORE_POINTER_PROTOCOL &protocol = p->Protocol;
  protocol.Reserved0 = protocol.Refresh = protocol.Enable = protocol.Disable = protocol.Reserved5 = protocol.Reserved7 =
      protocol.Reserved10 = protocol.Reserved11 = protocol.Hide = protocol.Reserved13 = protocol.Reserved14 =
          protocol.Reserved15 = protocol.Reserved17 = protocol.Reserved18 = protocol.Poll = PointerSimple;
  protocol.SetArea = PointerSetArea;
  protocol.GetPosition = PointerGetPosition;
  protocol.SetMode = PointerSetMode;
  protocol.GetButton = PointerGetButton;
  protocol.SetInputMode = PointerSetMode;
  protocol.IsBusy = PointerIsBusy;
  EFI_HANDLE handle = impl_->InstallInternal(nullptr, gCorePointerProtocolGuid, &p->Protocol);
  All(*impl_).Pointers.push_back(std::move(p));
  return handle;
}

EFI_HANDLE Machine::AttachEdid(std::span<const UINT8> edid) {
  auto e = std::make_unique<Edid>();
  e->Bytes.assign(edid.begin(), edid.end());
  e->Protocol = {static_cast<UINT32>(e->Bytes.size()), e->Bytes.data()};
  EFI_HANDLE handle = impl_->InstallInternal(nullptr, gEfiEdidActiveProtocolGuid, &e->Protocol);
  All(*impl_).Edids.push_back(std::move(e));
  return handle;
}

void Machine::TypeKey(UINT16 scanCode, CHAR16 character, UINT32 shiftState) {
  Consoles &all = All(*impl_);
  if (all.Inputs.empty()) {
    impl_->Violation("TypeKey with no text input attached");
    return;
  }
  TextIn &in = *all.Inputs.back();
  EFI_KEY_DATA key{{scanCode, character}, {shiftState | EFI_SHIFT_STATE_VALID, in.Toggles}};
  in.Keys.push_back(key);
  for (const auto &[wanted, function] : std::vector(in.Notifies))
    if (function != nullptr && wanted.Key.ScanCode == scanCode && wanted.Key.UnicodeChar == character) function(&key);
  impl_->Signal(static_cast<Event *>(in.Protocol.WaitForKey));
  impl_->Signal(static_cast<Event *>(in.ProtocolEx.WaitForKeyEx));
}

size_t Machine::PendingKeys() const {
  Consoles &all = All(*impl_);
  return all.Inputs.empty() ? 0 : all.Inputs.back()->Keys.size();
}

void Machine::SetPointer(INT32 x, INT32 y, INT32 z) {
  for (auto &p : All(*impl_).Pointers) {
    p->X = x;
    p->Y = y;
    p->Z = z;
  }
}

void Machine::QueuePointerButton(CorePointerButton button) {
  for (auto &p : All(*impl_).Pointers) p->Buttons.push_back(button);
}

std::u16string Machine::ConsoleText() const {
  Consoles &all = All(*impl_);
  return all.Outputs.empty() ? std::u16string() : all.Outputs.back()->Text;
}

TextOutputState Machine::TextOutput() const {
  Consoles &all = All(*impl_);
  if (all.Outputs.empty()) return {};
  const TextOut &out = *all.Outputs.back();
  return {out.Mode.Attribute, out.Mode.CursorColumn, out.Mode.CursorRow, out.Mode.CursorVisible != FALSE, out.Mode.Mode,
          out.Clears};
}

std::span<const UINT32> Machine::Screen() const {
  Consoles &all = All(*impl_);
  return all.Screens.empty() ? std::span<const UINT32>() : std::span<const UINT32>(all.Screens.front()->Frame);
}

UINT32 Machine::ScreenWidth() const {
  Consoles &all = All(*impl_);
  return all.Screens.empty() ? 0 : all.Screens.front()->Info.HorizontalResolution;
}

UINT32 Machine::ScreenHeight() const {
  Consoles &all = All(*impl_);
  return all.Screens.empty() ? 0 : all.Screens.front()->Info.VerticalResolution;
}

}  // namespace sim
