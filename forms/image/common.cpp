// common.cpp — the read-out strip and the image area shared by ImagePanel and Image.
#include "forms/image/common.h"

#include "module/vocabulary.h"
#include "module/wxnames.h"

namespace oxb::image_common {

using namespace wxn;
using namespace vocab;
using V = Val;

// Field widths in pixels: i40 for X, Y, width and height, i90 for RGB.
const Int i40{40}, i90{90};

// Fills a sizer that the caller has already created and leaves attaching it to the parent to the
// caller, so more items can be added before or after the strip.
void plan_readouts(Plan& plan, const Val& parent, int sizer) {
    const V centred = V::flags({&ALL, &ALIGN_CENTER_VERTICAL});
    auto label = [&](const Name& attr, const Text& text) {
        return WidgetRow{&attr, &StaticText, {V::tr(text), V::wx(DefaultPosition), V::wx(DefaultSize), V::k(i0)},
                         {{&Wrap, {V::k(minus1)}}}, V::k(i0), centred, V::k(i2)};
    };
    auto field = [&](const Name& attr, const Int& w) {
        return WidgetRow{&attr, &TextCtrl,
                         {V::wx(EmptyString), V::wx(DefaultPosition), V::make(Size, {V::k(w), V::k(minus1)}),
                          V::flags({&TE_CENTER, &TE_READONLY})},
                         {}, V::k(i0), centred, V::k(i2)};
    };
    // Labels and fields alternate, and their order here is their order in the sizer; a label must
    // directly precede its field.
    plan_rows(plan, parent, sizer,
              {label(m_staticText1, X), field(ui_x, i40), label(m_staticText2, Y), field(ui_y, i40),
               label(m_staticText4, width), field(ui_width, i40), label(m_staticText5, height),
               field(ui_height, i40), label(m_staticText3, RGB), field(ui_rgb, i90)});
}

// bSizer1 must already exist and be vertical for the bar to end up below the image; bSizer2 is
// only a slot number, filled here.
void plan_image_area(Plan& plan, int bSizer1, int bSizer2) {
    // The border is zero, so the scroll bars touch the image although the flags name all sides.
    auto window = [](const Name& attr, const Name& cls, const Name& style, const Int& proportion,
                     std::vector<const Name*> flags) {
        return WidgetRow{&attr, &cls, {V::wx(DefaultPosition), V::wx(DefaultSize), V::wx(style)},
                         {}, V::k(proportion), V::flags(std::move(flags)), V::k(i0)};
    };
    stmt(plan, local_stmt(bSizer2, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    // Only the image has proportion 1, so it takes the spare width and the vertical bar keeps its
    // own.
    plan_rows(plan, V::self(), bSizer2,
              {window(ui_image, Panel, TAB_TRAVERSAL, i1, {&EXPAND, &ALL}),
               window(ui_scroll_bar_vertical, ScrollBar, SB_VERTICAL, i0, {&ALL, &EXPAND})});
    // Added before the horizontal bar so that the image row lies above it; proportion 1 gives the
    // row the spare height.
    stmt(plan, call_stmt(V::local(bSizer1), Add, {V::local(bSizer2), V::k(i1), V::wx(EXPAND), V::k(i5)}));
    plan_rows(plan, V::self(), bSizer1,
              {window(ui_scroll_bar_horizontal, ScrollBar, SB_HORIZONTAL, i0, {&ALL, &EXPAND})});
}

}  // namespace oxb::image_common
