// parts.h — what ImagePanel and Image build alike.
#pragma once
#include "forms/lang/widgets.h"

namespace oxb::image_parts {

// The ten label-and-field rows "X", "Y", "宽", "高", "RGB" of the strip above the image,
// children of `parent`, added to `sizer`.
void plan_readouts(Plan& plan, const Val& parent, int sizer);

// The image row and the horizontal scroll bar: bSizer2 with ui_image and the vertical
// scroll bar, added to bSizer1, then the horizontal scroll bar in bSizer1.
void plan_image_area(Plan& plan, int bSizer1, int bSizer2);

}  // namespace oxb::image_parts
