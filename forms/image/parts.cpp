// parts.cpp — the read-out strip and the image area shared by ImagePanel and Image.
#include "forms/image/parts.h"

#include "forms/lang/wxnames.h"
#include "forms/vocabulary.h"

namespace oxb::image_parts {

using namespace wxn;
using namespace vocab;
using V = Val;

// The sizer slot must be filled before these rows run, and the caller attaches the sizer
// afterwards. The fields alone take 4 * 40 + 90 = 250 pixels, plus 2 on either side of each, 270
// in all.
void plan_readouts(Plan& plan, const Val& parent, int sizer) {
    const V centred = V::flags({&ALL, &ALIGN_CENTER_VERTICAL});
    auto label = [&](const Name& attr, const Text& text) {
        return WidgetRow{&attr, &StaticText, {V::tr(text), V::wx(DefaultPosition), V::wx(DefaultSize), num(0)},
                         {{&Wrap, {num(-1)}}}, num(0), centred, num(2)};
    };
    // The width is fixed by proportion 0, so long values do not widen a field; -1 keeps the
    // default height.
    auto field = [&](const Name& attr, long w) {
        return WidgetRow{&attr, &TextCtrl,
                         {V::wx(EmptyString), V::wx(DefaultPosition), V::make(Size, {num(w), num(-1)}),
                          V::flags({&TE_CENTER, &TE_READONLY})},
                         {}, num(0), centred, num(2)};
    };
    plan_rows(plan, parent, sizer,
              {label(m_staticText1, X), field(ui_x, 40), label(m_staticText2, Y), field(ui_y, 40),
               label(m_staticText4, width), field(ui_width, 40), label(m_staticText5, height),
               field(ui_height, 40), label(m_staticText3, RGB), field(ui_rgb, 90)});
}

// Expects bSizer1 to be created already and to be vertical, and fills the bSizer2 slot itself, so
// a caller must not create that sizer.
void plan_image_area(Plan& plan, int bSizer1, int bSizer2) {
    auto window = [](const Name& attr, const Name& cls, const Name& style, long proportion,
                     std::vector<const Name*> flags) {
        // V::flags copies the name pointers into the cell store, so the vector may go away with
        // this call.
        return WidgetRow{&attr, &cls, {V::wx(DefaultPosition), V::wx(DefaultSize), V::wx(style)},
                         {}, num(proportion), V::flags(std::move(flags)), num(0)};
    };
    plan.add(local_stmt(bSizer2, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    // Proportions 1 and 0 give spare width to the image and leave the vertical bar at its natural
    // width.
    plan_rows(plan, V::self(), bSizer2,
              {window(ui_image, Panel, TAB_TRAVERSAL, 1, {&EXPAND, &ALL}),
               window(ui_scroll_bar_vertical, ScrollBar, SB_VERTICAL, 0, {&ALL, &EXPAND})});
    plan.add(call_stmt(V::local(bSizer1), Add, {V::local(bSizer2), num(1), V::wx(EXPAND), num(5)}));
    // Comes after bSizer2 has been added, which places the bar under the image; proportion 0 keeps
    // it at its natural height.
    plan_rows(plan, V::self(), bSizer1,
              {window(ui_scroll_bar_horizontal, ScrollBar, SB_HORIZONTAL, 0, {&ALL, &EXPAND})});
}

}  // namespace oxb::image_parts
