// A machine with one driver whose formset, written with the form builder,
// is registered in HII and loaded into the engine's tables: the driver's
// Config Access callback records every call and answers as the test says,
// and the variable cache holds the stored values.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/cached_values.h"
#include "engine/core/setup_data.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/pool.h"
#include "platform/uefi/protocols/hii.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

struct CallbackCall {
  EFI_BROWSER_ACTION Action = 0;
  UINT16 Question = 0;
  UINT8 Type = 0;
  std::array<UINT8, 22> Value{};
  std::u16string Text;  // the text of a STRING value when called
};

class FormEngineTest : public UtilMachineTest {
 protected:
  static constexpr EFI_GUID kListGuid = {0x5D1E7A40, 0x3C2B, 0x4F1A, {0x9B, 0x61, 0x0E, 0x44, 0x72, 0x3A, 0x58, 0x11}};
  static constexpr EFI_GUID kStoreGuid = {0x2A7F3E51, 0x6B90, 0x4C1D, {0x8E, 0x22, 0x91, 0x3C, 0x45, 0x6D, 0x70, 0x01}};
  static constexpr const char *kStoreName = "DriverCfg";
  static constexpr UINT32 kStoreAttributes = 7;

  // Answers a callback: status, and optionally a changed value or request.
  using Responder = std::function<EFI_STATUS(const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *)>;

  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    access_.Protocol.Callback = &Callback;
    access_.Owner = this;
    ASSERT_EQ(BS()->InstallProtocolInterface(&driver_, &gEfiHiiConfigAccessProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &access_.Protocol),
              EFI_SUCCESS);
    // The engine's own strings that its boxes and checkbox options use.
    gEngineHiiHandle = hii_packages::Register(
        BS(), hii_packages::SmallList(
                  {{"en-US", {{5, u"Enabled"}, {6, u"Disabled"}, {76, u"Inconsistency error"}, {77, u"Submit error"}}}},
                  0x7E));
  }
  void TearDown() override {
    FreeHiiFormData();
    FreeVariableCache(gVariableCache);
    FreeVariableCache(gStdDefaultsCache);
    FreeVariableCache(gMfgDefaultsCache);
    // The caches, the snapshot and the copied opcodes belong to this
    // machine; the next test has another.
    FreeNvramSnapshot();
    ReleaseOpcodeBlocks();
    UtilMachineTest::TearDown();
  }

  forms::FormSet NewFormSet(const EFI_GUID &guid = kListGuid, UINT16 storeSize = 16) {
    forms::FormSet formSet({.Guid = guid, .Title = strings_.Add(u"Driver"), .Help = strings_.Add(u"Driver help")});
    formSet.VarStoreEfi(1, kStoreGuid, kStoreName, kStoreAttributes, storeSize);
    return formSet;
  }
  void Store(std::vector<UINT8> bytes) {
    Machine().GetStore()->Set(u"DriverCfg", kStoreGuid, kStoreAttributes, std::move(bytes));
  }
  std::vector<UINT8> Stored() { return UtilMachineTest::Stored(u"DriverCfg", kStoreGuid); }

  // Registers the formset with the strings in every language, in a package
  // list of its own on the given driver handle (none: a handle of its own).
  EFI_HII_HANDLE Publish(const forms::FormSet &formSet, EFI_HANDLE driver) {
    std::vector<forms::Bytes> packages{formSet.Package()};
    for (const std::string &language : strings_.Languages()) packages.push_back(strings_.Package(language));
    const forms::Bytes list = forms::PackageList(formSet.Describes().Guid, packages);
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(gHiiDatabase->NewPackageList(
                  gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()), driver, &handle),
              EFI_SUCCESS);
    return handle;
  }
  // The engine's fixed variables come first, as the setup data lists
  // them, so that the driver's stores get indices of their own.
  void UseEngineVariables() {
    engineVariables_.assign(sizeof(UINT32) * (1 + kEngineVariables) + sizeof(VariableInfo) * kEngineVariables, 0);
    std::memcpy(engineVariables_.data(), &kEngineVariables, sizeof(UINT32));
    for (UINT32 i = 0; i < kEngineVariables; ++i) {
      const UINT32 offset = sizeof(UINT32) * (1 + kEngineVariables) + sizeof(VariableInfo) * i;
      std::memcpy(engineVariables_.data() + sizeof(UINT32) * (1 + i), &offset, sizeof(offset));
    }
    gVariableInfoTable = engineVariables_.data();
    gVariableInfoTableSize = engineVariables_.size();
  }
  // Registers the formset with the driver's handle, loads every formset
  // and builds the cache from storage.
  EFI_HII_HANDLE Load(const forms::FormSet &formSet) {
    const EFI_HII_HANDLE handle = Publish(formSet, driver_);
    UseEngineVariables();
    EXPECT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
    EXPECT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
    return handle;
  }

  // One form holding one password question of minimum to maximum
  // characters at the store's byte offset, with a callback; loaded.
  EFI_HII_HANDLE LoadPasswordForm(UINT16 questionId, UINT16 offset, UINT16 minimum, UINT16 maximum) {
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.Password({.Prompt = strings_.Add(u"Secret"),
                   .Id = questionId,
                   .VarStore = 1,
                   .VarOffset = offset,
                   .Flags = forms::question_flags::kCallback},
                  minimum, maximum);
    Store(std::vector<UINT8>(16, 0));
    return Load(formSet);
  }

  ControlInfo *Control(UINT16 questionId) {
    for (UINT32 page = 0; page < GetPageCount(); ++page) {
      UINT32 count = 0;
      if (GetPageControlCount(page, &count) != EFI_SUCCESS) continue;
      for (UINT32 i = 0; i < count; ++i) {
        ControlInfo *control = nullptr;
        if (GetPageControl(page, i, &control) == EFI_SUCCESS && control != nullptr &&
            control->QuestionId == questionId && control->QuestionOpcode != nullptr)
          return control;
      }
    }
    ADD_FAILURE() << "no control for question " << questionId;
    static ControlInfo none{};
    return &none;
  }
  // The first record of a type, whatever its question id.
  ControlInfo *Record(UINT16 type) {
    for (UINT32 page = 0; page < GetPageCount(); ++page) {
      UINT32 count = 0;
      if (GetPageControlCount(page, &count) != EFI_SUCCESS) continue;
      for (UINT32 i = 0; i < count; ++i) {
        ControlInfo *control = nullptr;
        if (GetPageControl(page, i, &control) == EFI_SUCCESS && control != nullptr && control->Type() == type)
          return control;
      }
    }
    ADD_FAILURE() << "no record of type " << type;
    static ControlInfo none{};
    return &none;
  }
  UINT32 PageOfForm(UINT16 formId) {
    for (UINT32 index = 0; index < GetPageCount(); ++index) {
      PageInfo *page = nullptr;
      if (GetPageInfo(index, &page) == EFI_SUCCESS && page->HasHandle() && page->FormId == formId) return index;
    }
    ADD_FAILURE() << "no page for form " << formId;
    return 0;
  }

  // The question's current value in the cache.
  UINT64 Current(const ControlInfo &control, UINT16 offset, UINT16 width) {
    UINT64 value = 0;
    EXPECT_EQ(GetVariableValue(control.VariableIndex, offset, width, &value, FALSE), EFI_SUCCESS);
    return value;
  }
  void SetCurrent(const ControlInfo &control, UINT16 offset, UINT16 width, UINT64 value) {
    ASSERT_EQ(SetVariableValue(control.VariableIndex, offset, width, &value), EFI_SUCCESS);
  }

  static constexpr UINT32 kEngineVariables = 64;
  std::vector<UINT8> engineVariables_;
  forms::StringTable strings_;
  std::vector<CallbackCall> calls_;
  Responder respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    return EFI_SUCCESS;
  };
  EFI_HANDLE driver_ = nullptr;

 private:
  struct Access {
    EFI_HII_CONFIG_ACCESS_PROTOCOL Protocol{};
    FormEngineTest *Owner = nullptr;
  };

  static EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *self, EFI_BROWSER_ACTION action,
                                    EFI_QUESTION_ID question, UINT8 type, EFI_IFR_TYPE_VALUE *value,
                                    EFI_BROWSER_ACTION_REQUEST *request) {
    FormEngineTest *owner = reinterpret_cast<const Access *>(self)->Owner;
    CallbackCall call;
    call.Action = action;
    call.Question = question;
    call.Type = type;
    std::copy(value->Bytes, value->Bytes + 22, call.Value.begin());
    if (type == 7) {
      UINT16 id = 0;
      std::memcpy(&id, value->Bytes, 2);
      call.Text = owner->TextOf(id);
    }
    owner->calls_.push_back(call);
    return owner->respond_(call, value, request);
  }

 public:
  // The text of a string of the driver's package as the database holds it now.
  std::u16string TextOf(EFI_STRING_ID id, const CHAR16 *language = u"en-US") {
    EFI_HII_HANDLE handle = gFormSetList != nullptr ? gFormSetList[0].HiiHandle : nullptr;
    CHAR16 *text = GetHiiStringCopy(handle, id, language);
    if (text == nullptr) return u"<none>";
    std::u16string copy(text);
    FreePool(text);
    return copy;
  }

 private:
  Access access_;
};
