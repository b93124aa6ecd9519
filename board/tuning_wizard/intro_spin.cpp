#include "board/tuning_wizard/intro_spin.h"

#include "ui/widgets/animated_picture.h"

namespace intro_spin {

void Start(CControl *picture, UINT16 imageId, Tick tick) {
  auto *spin = static_cast<CAnimatedPicture *>(picture);
  spin->spinImageId = imageId;
  spin->tickCallback = tick;
  spin->EnableAnimation(true);
}

void Stop(CControl *picture) {
  auto *spin = static_cast<CAnimatedPicture *>(picture);
  spin->EnableAnimation(false);
  spin->tickCallback = nullptr;
}

}  // namespace intro_spin
