#include "reference_board/raid_driver/raid_forms.h"

#include <string>

#include "platform/uefi/protocols/raid_config.h"

namespace board::raid_forms {
namespace {

using forms::Form;
using forms::NumericSize;
namespace qf = forms::question_flags;
namespace rc = raid_config;

constexpr EFI_VARSTORE_ID kStore = 1;
constexpr EFI_FORM_ID kMainForm = 1;
constexpr EFI_FORM_ID kCreateForm = 2;
constexpr EFI_FORM_ID kVolumeForm = 3;
constexpr EFI_FORM_ID kDiskForm = 4;

std::u16string Numbered(std::u16string_view text, UINTN number) {
  const std::string digits = std::to_string(number);
  return std::u16string(text) + std::u16string(digits.begin(), digits.end());
}

UINT16 Indexed(UINT16 question, UINTN index) {
  return static_cast<UINT16>(question + rc::question::kIndexStep * index);
}

}  // namespace

forms::FormSet DescribeRaidForms(forms::StringTable &strings) {
  auto S = [&](std::u16string_view text) { return strings.Add(text); };
  // The texts that describe what was opened last, filled at run time.
  for (EFI_STRING_ID id :
       {rc::text::kVolumeName, rc::text::kVolumeLevel, rc::text::kVolumeSize, rc::text::kVolumeStatus,
        rc::text::kDiskModel, rc::text::kDiskSerial, rc::text::kDiskSize, rc::text::kDiskInterface})
    strings.Pin(id, u" ");

  forms::FormSet set(
      {.Guid = kFormSetGuid, .Title = S(u"Storage RAID"), .Help = S(u"RAID volumes over the SATA and PCIe disks.")});
  set.VarStore(kStore, rc::kStoreGuid, "RstHiiConfig", rc::kStoreSize);

  Form &main = set.AddForm(kMainForm, S(u"Storage RAID"));
  main.Subtitle(S(u"RAID Volumes and Disks"));
  main.Action({.Prompt = S(u"Create a RAID Volume with the Wizard"),
               .Help = S(u"Restarts the system and opens the setup's RAID wizard."),
               .Id = rc::question::kStartWizard,
               .Flags = qf::kCallback});
  main.Ref({.Prompt = S(u"Create RAID Volume"),
            .Help = S(u"Builds a new volume from free disks."),
            .Id = rc::question::kOpenCreateForm,
            .Flags = qf::kCallback},
           kCreateForm);
  for (UINTN v = 0; v < rc::kVolumeSlots; ++v)
    main.Ref({.Prompt = S(Numbered(u"RAID Volume ", v + 1)),
              .Help = S(u"The volume's level, size and disks."),
              .Id = Indexed(rc::question::kOpenVolume, v),
              .Flags = qf::kCallback},
             kVolumeForm);
  for (UINTN i = 0; i < rc::kPorts; ++i)
    main.Ref({.Prompt = S(Numbered(u"Port ", i)),
              .Help = S(u"The disk on this port."),
              .Id = Indexed(rc::question::kOpenDisk, i),
              .Flags = qf::kCallback},
             kDiskForm);

  Form &create = set.AddForm(kCreateForm, S(u"Create RAID Volume"));
  const EFI_STRING_ID levelHelp = S(u"How the volume keeps its data on its disks.");
  create.OneOf({.Prompt = S(u"RAID Level"),
                .Help = levelHelp,
                .Id = rc::question::kRaidLevel,
                .VarStore = kStore,
                .VarOffset = rc::offset::kRaidLevel,
                .Flags = qf::kCallback},
               NumericSize::U8,
               {{S(u"RAID0(Stripe)"), static_cast<UINT64>(rc::RaidLevel::Raid0)},
                {S(u"RAID1(Mirror)"), static_cast<UINT64>(rc::RaidLevel::Raid1)},
                {S(u"RAID5(Parity)"), static_cast<UINT64>(rc::RaidLevel::Raid5)},
                {S(u"RAID10(RAID0+1)"), static_cast<UINT64>(rc::RaidLevel::Raid10)}});
  create.OneOf({.Prompt = S(u"Strip Size"),
                .Help = S(u"The block written to one disk before the next."),
                .Id = rc::question::kStripSize,
                .VarStore = kStore,
                .VarOffset = rc::offset::kStripSize,
                .Flags = qf::kCallback},
               NumericSize::U8, {{S(u"16KB"), 0x10}, {S(u"32KB"), 0x20}, {S(u"64KB"), 0x40}, {S(u"128KB"), 0x80}});
  const EFI_STRING_ID no = S(u"No");
  const EFI_STRING_ID yes = S(u"Yes");
  for (UINTN i = 0; i < rc::kPorts; ++i)
    create.OneOf({.Prompt = S(Numbered(u"Use the disk on port ", i)),
                  .Help = S(u"Whether the disk joins the volume."),
                  .Id = Indexed(rc::question::kSelectDisk, i),
                  .VarStore = kStore,
                  .VarOffset = static_cast<UINT16>(rc::offset::kDiskSelected + i),
                  .Flags = qf::kCallback},
                 NumericSize::U8, {{no, 0}, {yes, rc::kDiskChosen}});
  create.Ref({.Prompt = S(u"Create Volume"),
              .Help = S(u"Builds the volume: all data on its disks is lost."),
              .Id = rc::question::kCreateVolume,
              .Flags = qf::kCallback},
             kMainForm);

  Form &volume = set.AddForm(kVolumeForm, S(u"RAID Volume"));
  volume.Text(rc::text::kVolumeName);
  volume.Text(rc::text::kVolumeLevel);
  volume.Text(rc::text::kVolumeSize);
  volume.Text(rc::text::kVolumeStatus);
  for (UINTN i = 0; i < rc::kPorts; ++i)
    volume.Ref({.Prompt = S(Numbered(u"Member on port ", i)),
                .Help = S(u"A disk of the volume."),
                .Id = Indexed(rc::question::kOpenMember, i),
                .Flags = qf::kCallback},
               kDiskForm);

  Form &disk = set.AddForm(kDiskForm, S(u"Disk"));
  disk.Text(rc::text::kDiskModel);
  disk.Text(rc::text::kDiskSerial);
  disk.Text(rc::text::kDiskSize);
  disk.Text(rc::text::kDiskInterface);
  return set;
}

}  // namespace board::raid_forms
