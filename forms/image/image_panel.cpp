// image_panel.cpp — ImagePanel: the image area under its assist bar of display controls.
#include "forms/image/parts.h"
#include "forms/lang/methods.h"
#include "forms/vocabulary.h"

namespace oxb {

namespace {

using namespace wxn;
using namespace vocab;
using V = Val;

// Two slots are for the lists of the choices, the rest for sizers. plan_assist_bar relies on
// ui_sizer_assist being filled before its statements run.
OXB_LOCALS(Local, bSizer1, ui_sizer_assist, ui_zoom_modeChoices, ui_angleChoices, bSizer2);

const Name ui_panel_assist{"ui_panel_assist"}, m_button7{"m_button7"};
const Name on_close_assist_bar{"on_close_assist_bar"};
const Text close_label{"x"};

// The close button of the bar is bound like any other widget, as a panel has no close event of its
// own from a title bar.
const Binding bindings[] = {
    {&m_button7, &EVT_BUTTON, &on_close_assist_bar},
    {&ui_zoom_mode, &EVT_CHOICE, &on_change_zoom_mode},
    {&ui_angle, &EVT_CHOICE, &on_change_rotation},
    {&ui_checkbox_middle_lines, &EVT_CHECKBOX, &on_show_middle_lines},
    {&ui_checkbox_follow_lines, &EVT_CHECKBOX, &on_show_following_lines},
    {&ui_button_save_as, &EVT_BUTTON, &on_save_image},
    {&ui_button_load, &EVT_BUTTON, &on_load_image},
    {&ui_image, &EVT_LEFT_DOWN, &on_start_dragging},
    {&ui_image, &EVT_MOTION, &on_mouse_motion},
    {&ui_image, &EVT_MOUSEWHEEL, &on_mouse_wheel},
    {&ui_scroll_bar_vertical, &EVT_MOUSEWHEEL, &on_mouse_wheel_scroll},
    {&ui_scroll_bar_horizontal, &EVT_MOUSEWHEEL, &on_mouse_wheel_scroll},
};

// The assist bar: close button, the two choices, the read-outs, the two check boxes and
// the save-as and load buttons, left to right.
void plan_assist_bar(Plan& p) {
    // The widgets become children of the bar, not of self, so hiding or moving ui_panel_assist
    // takes them along.
    const V parent = V::attr(ui_panel_assist);
    // Vertical centring works because the bar's sizer is horizontal; it lines up controls of
    // different heights.
    const V centred = V::flags({&ALL, &ALIGN_CENTER_VERTICAL});
    const V any_size = V::make(Size, {num(-1), num(-1)});
    // Same scheme as a plain widget row, plus the slot and items for the list. SetSelection(0)
    // makes the first entry current, since a new wx.Choice selects none.
    auto choice = [&](const Name& attr, int local, std::vector<const Text*> items) {
        return WidgetRow{&attr, &Choice, {V::wx(DefaultPosition), any_size, V::local(local), num(0)},
                         {{&SetSelection, {num(0)}}}, num(0), centred, num(2),
                         local, std::move(items)};
    };
    // The settings are moved into the row; with an empty set the box stays unchecked, as wx
    // creates it.
    auto check_box = [&](const Name& attr, const Text& label, Settings settings) {
        return WidgetRow{&attr, &CheckBox, {V::tr(label), V::wx(DefaultPosition), V::wx(DefaultSize), num(0)},
                         std::move(settings), num(0), centred, num(5)};
    };
    auto button = [&](const Name& attr, const Text& label) {
        return WidgetRow{&attr, &Button, {V::tr(label), V::wx(DefaultPosition), any_size, num(0)},
                         {}, num(0), centred, num(2)};
    };
    // The bar is filled by three calls on the same sizer, and their order is the order from left
    // to right. The close button is 20 wide, where the other buttons size themselves.
    plan_rows(p, parent, ui_sizer_assist,
              {WidgetRow{&m_button7, &Button,
                         {V::tr(close_label), V::wx(DefaultPosition), V::make(Size, {num(20), num(-1)}), num(0)},
                         {}, num(0), V::wx(ALL), num(2)},
               choice(ui_zoom_mode, ui_zoom_modeChoices, zoom_modes()),
               choice(ui_angle, ui_angleChoices, angles())});
    // Splits the bar's own widgets in two groups, as the shared read-outs must land between the
    // choices and the check boxes.
    image_parts::plan_readouts(p, parent, ui_sizer_assist);
    plan_rows(p, parent, ui_sizer_assist,
              {check_box(ui_checkbox_middle_lines, middle_lines, {{&SetValue, {V::truth(true)}}}),
               check_box(ui_checkbox_follow_lines, follow_lines, {}),
               button(ui_button_save_as, save_as), button(ui_button_load, load)});
}

void plan_init(Plan& p) {
    p.add(init_panel_base());
    p.add(local_stmt(bSizer1, V::make(BoxSizer, {V::wx(VERTICAL)})));
    p.add(store_stmt(ui_panel_assist, V::make(Panel, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition),
                                                     V::wx(DefaultSize), V::wx(TAB_TRAVERSAL)})));
    p.add(local_stmt(ui_sizer_assist, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    // Runs after the two statements that create the panel and its sizer, and before the sizer is
    // attached, so the sizer is complete by then.
    plan_assist_bar(p);
    plan_set_sizer(p, V::attr(ui_panel_assist), ui_sizer_assist);
    // EXPAND stretches the bar across the full width, and proportion 0 leaves the spare height to
    // the items below.
    p.add(call_stmt(V::local(bSizer1), Add,
                    {V::attr(ui_panel_assist), num(0), V::flags({&ALL, &EXPAND}), num(5)}));
    image_parts::plan_image_area(p, bSizer1, bSizer2);
    plan_set_sizer(p, V::self(), bSizer1);
    // Binding comes last: the table refers to widgets from both the bar and the image area, and
    // all of them must be on self by then.
    plan_bindings(p, bindings);
}

}  // namespace

// plan_init is a template argument, so init is instantiated for this one function, and Local_list
// must be the list whose slots that function uses.
extern const FormDef image_panel =
    form("ImagePanel", Panel, init<plan_init>(sig::panel_init, Local_list), {bindings});

}  // namespace oxb
