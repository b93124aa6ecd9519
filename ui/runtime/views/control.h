// The base of every widget: a panel bound to a setup node. It keeps the
// node's context item, format, payload, owner callback and text, the
// condition state the engine computed (normal, greyed, hidden), the hover,
// focus and selected flags, the colours and images of each visual state,
// applies the common properties of a node's property list, turns key
// actions into commands up the tree, announces itself to the focus
// managers and slides views between two places.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/panel.h"

struct PropertyRecord;
struct ControlSlide;

// The condition state of the control's question.
enum class ControlState : UINT32 {
  Normal = 0,
  Greyed = 1,
  Hidden = 2,
};

// Index of the border and fill colour tables.
enum class VisualState : UINT32 {
  Normal = 0,
  Focus = 1,
  Greyed = 2,
  Hover = 3,
  HoverFocus = 4,
};
inline constexpr int kVisualStateCount = 5;

// How the control owns its payload.
enum class PayloadKind : UINT32 {
  None = 0,
  Owned = 201,
  // A record whose byte after its first u32 says whether the buffer at its
  // second u64 is owned too.
  Indirect = 202,
  OwnedValue = 205,
};

// Commands that controls send up the tree.
enum class ControlCommand : UINT32 {
  MoveLeft = 0x9006,
  MoveRight = 0x9007,
  MoveUp = 0x9008,
  MoveDown = 0x9009,
  Activate = 0x900C,
  NextField = 0x900D,
  PageUp = 0x9010,
  PageDown = 0x9011,
  First = 0x9012,
  Last = 0x9013,
  FocusGained = 0x10001,
  FocusLost = 0x10002,
  Hovered = 0x10003,
  Left = 0x10004,
};

// The board's image package, where controls' images are looked up unless
// a property names another one.
inline constexpr EFI_GUID kBoardImagePackageGuid = {
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};

// Pictures of the cursor in the board's image package.
enum class CursorImage : UINT32 {
  Arrow = 2560,
  Hand = 2561,
};

// Images 0-4 are backgrounds per visual state (normal, focus, greyed,
// hover, hover with focus); 5-9 icons (normal, focus, hover, hover with
// focus, greyed).
inline constexpr int kControlImageCount = 10;
struct ControlImage {
  UINT16 ImageId = 0;
  EFI_GUID *Package = nullptr;  // owned, 16 bytes
};

// The owner's callback: (context item, event record, payload).
using ControlCallback = void (*)(void *context, void *event, void *payload);

class CControl : public CPanel {
 public:
  explicit CControl(CView *parentView);
  ~CControl() override;

  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  bool OnKey(UINT32 action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnCommand(UINT32 code) override;
  void OnSelectionChanged() override;

  // The activation hook of widget classes.
  virtual void Layout() {}
  // Clicks and Enter reach the owner through it; empty here.
  virtual void Activate() {}
  // Applies the common properties of list (which stays the node's).
  virtual void ApplyProperties(const PropertyRecord *list);
  void SetContext(void *item) { context_ = item; }
  void *GetContext() const { return context_; }
  virtual void SetFormat(UINT32 code) { format_ = code; }
  UINT32 GetFormat() const { return format_; }
  void SetPayloadKind(PayloadKind kind) { payloadKind_ = kind; }
  PayloadKind GetPayloadKind() const { return payloadKind_; }
  void SetCallback(ControlCallback callback) { callback_ = callback; }
  ControlCallback GetCallback() const { return callback_; }
  // Takes ownership of the value data (a pool block, text or a typed
  // value by the format); the old one is freed. extra is what the node's
  // value getter delivered beside the data (a progress bar's maximum).
  virtual void SetText(CHAR16 *text, UINTN extra = 0);
  const CHAR16 *GetText() const { return text_; }
  // Visible unless hidden, focusable only when normal.
  virtual void SetState(ControlState state);
  ControlState GetState() const { return state_; }
  // Takes ownership of a pool payload by the payload kind.
  virtual void SetPayload(void *payload);
  void *GetPayload() const { return payload_; }
  void SetInteractive(bool interactive);
  // Announces the view to the focus managers when it is enabled.
  void RegisterFocusable();
  // The inner view of containers; none for plain controls.
  virtual CView *GetContentView() { return nullptr; }
  CHAR16 GetKeyChar() const;
  UINT16 GetKeyScanCode() const;
  void BroadcastNavigate(UINT32 kind, CView **out);
  void BroadcastMoveFocusable(CView **views, UINT32 count);
  void BroadcastInsertFocusables(CView *anchor, CView **views, UINT32 count);
  void BroadcastRemoveFocusables(CView *anchor, CView **views, UINT32 count);
  // The event loop's last key record; NULL when requireKeyCode is set and
  // the firmware has no key-code protocol.
  const void *GetLastKeyData(bool requireKeyCode) const;
  // Applies the border and fill colours of the current visual state.
  virtual void UpdateVisuals();

  VisualState CurrentVisualState() const;
  void FreeStateImages();

  // The slide receiver's step: places slideView at value (0..1) of the way.
  void SlideStep(UINT32 id, double value);
  // Runs the 100 ms slide from the slide start to the slide end.
  void StartSlide();

  bool IsHovered() const { return hover_; }
  bool HasFocus() const { return focus_; }
  bool IsSelected() const { return selected_; }
  bool GetGreyedLook() const { return greyedLook_; }
  void SetGreyedLook(bool greyed) { greyedLook_ = greyed; }
  const PropertyRecord *GetProperties() const { return properties_; }

  // Images instead of colours in some states, set by widget classes.
  bool useFocusImage = false;
  bool useGreyedImage = false;
  bool useHoverImage = false;
  bool useHoverFocusImage = false;

  // Colours per state; 0 leaves the current colour in place.
  UINT32 textColor = 0xFF404040;
  UINT32 focusTextColor = 0;
  UINT32 greyedTextColor = 0;
  UINT32 hoverTextColor = 0;
  UINT32 hoverFocusTextColor = 0;
  UINT32 backgroundColor = 0;
  UINT32 focusBackgroundColor = 0;
  UINT32 greyedBackgroundColor = 0;
  UINT32 hoverBackgroundColor = 0;
  UINT32 hoverFocusBackgroundColor = 0;
  UINT32 borderColors[kVisualStateCount] = {0xFFFFFFFF, 0xFF1CECFE, 0, 0xFF1CECFE, 0};
  UINT32 fillColors[kVisualStateCount] = {0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF, 0x33FFFFFF, 0};
  UINT32 selectedTextColor = 0;

  // Owned pool copies of firmware file GUIDs that hold a state's picture.
  UINT8 *normalImageFile = nullptr;
  UINT8 *focusImageFile = nullptr;
  UINT8 *greyedImageFile = nullptr;
  UINT8 *hoverImageFile = nullptr;
  UINT8 *hoverFocusImageFile = nullptr;
  ControlImage images[kControlImageCount] = {};

  UINT8 *spareData = nullptr;
  UINTN spareDataLength = 0;
  UINT32 textSize = 0;
  // Owned copy of the file GUID of a setup font; labels choose it.
  UINT8 *fontGuid = nullptr;
  UINTN fontGuidLength = 0;
  UINT32 spareValue = 0;

  // Layout parameters for containers and strips.
  INT32 stripParamA = -1;
  INT32 stripParamB = 0;
  INT32 marginLeft = 0;
  INT32 marginTop = 0;
  INT32 marginRight = 0;
  INT32 marginBottom = 0;
  INT32 spacingA = 0;
  INT32 spacingB = 0;

  INT32 slideStartX = 0;
  INT32 slideStartY = 0;
  INT32 slideEndX = 0;
  INT32 slideEndY = 0;
  CView *slideView = nullptr;

 protected:
  // Sends code to the first ancestor, from the parent up, with a controller.
  void NotifyAncestor(UINT32 code);
  void ShowCursorImage(CursorImage image);
  void FreePayload();
  // Points the view's image at images[index] when its id is set.
  void ShowStateImage(int index);

  ControlState state_ = ControlState::Normal;
  bool hover_ = false;
  bool focus_ = false;
  bool selected_ = false;
  bool greyedLook_ = false;
  void *context_ = nullptr;
  UINT32 format_ = 0;
  PayloadKind payloadKind_ = PayloadKind::None;
  ControlCallback callback_ = nullptr;
  CHAR16 *text_ = nullptr;
  void *payload_ = nullptr;
  const PropertyRecord *properties_ = nullptr;
  CView *lastNotified_ = nullptr;
  ControlSlide *slide_ = nullptr;  // the slide animation and its receiver
};

// Image data of a control's normal, focus and hover states: a package GUID
// and image id, or with image id 0 a firmware file GUID.
void SetItemPrimaryData(CControl *control, UINTN length, const void *data, UINT16 imageId);
void SetItemSecondaryData(CControl *control, UINTN length, const void *data, UINT16 imageId);
void SetItemTertiaryData(CControl *control, UINTN length, const void *data, UINT16 imageId);
// The font GUID of a text control.
void SetItemExtraData(CControl *control, UINTN length, const void *data);

// Slides (or places) target next to reference inside container: kind 1 at
// the reference's start plus margin, kind 2 at its end less margin; axis 0
// vertical, 1 horizontal.
void AnimateChildAlignment(CControl *control, CView *target, CView *container, CView *reference, INT32 margin,
                           UINT32 axis, UINT32 kind);
void PlaceChildByAlignment(CControl *control, CView *target, CView *container, CView *reference, INT32 margin,
                           UINT32 axis, UINT32 kind);
