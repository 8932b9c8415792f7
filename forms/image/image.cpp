// image.cpp — Image: the information strip, the image area and its right-click context menu.
#include "forms/image/parts.h"
#include "forms/lang/methods.h"
#include "forms/vocabulary.h"

namespace oxb {

namespace {

using namespace wxn;
using namespace vocab;
using V = Val;

// bSizer2 is only reserved here; its slot number is passed to plan_image_area, which uses it for
// the image row.
OXB_LOCALS(Local, bSizer1, ui_sizer_assist, bSizer2);

// The strings are the attribute names on self, so the spelling ui_poup_menu has to match wherever
// the attribute is read.
const Name ui_panel_info{"ui_panel_info"}, ui_poup_menu{"ui_poup_menu"};
const Name on_mouse_right_down{"on_mouse_right_down"}, ImageOnContextMenu{"ImageOnContextMenu"};
const Name on_zoom_fit_page{"on_zoom_fit_page"}, on_zoom_fit_width{"on_zoom_fit_width"},
    on_zoom_fit_height{"on_zoom_fit_height"}, on_zoom_none{"on_zoom_none"},
    on_rotation_none{"on_rotation_none"}, on_rotation_cw90{"on_rotation_cw90"},
    on_rotation_180{"on_rotation_180"}, on_rotation_ccw90{"on_rotation_ccw90"},
    on_save_current_view{"on_save_current_view"}, on_save_grayscale{"on_save_grayscale"},
    on_hide_middle_lines{"on_hide_middle_lines"}, on_hide_following_lines{"on_hide_following_lines"};

// Each command ties together a menu item's attribute name, its handler's name and its label. The
// objects must live as long as the menu table, which keeps their addresses. They stand below the
// handler names because globals in one file are initialised from top to bottom.
const MenuCommand zoom_fit_page{Name{"ui_zoom_fit_page"}, on_zoom_fit_page, Text{"适合页面"}};
const MenuCommand zoom_fit_width{Name{"ui_zoom_fit_width"}, on_zoom_fit_width, Text{"适合宽度"}};
const MenuCommand zoom_fit_height{Name{"ui_zoom_fit_height"}, on_zoom_fit_height, Text{"适合高度"}};
const MenuCommand zoom_none{Name{"ui_zoom_none"}, on_zoom_none, Text{"100%"}};
const MenuCommand rotation_none{Name{"ui_rotation_none"}, on_rotation_none, Text{"0°"}};
const MenuCommand rotation_cw90{Name{"ui_rotation_cw90"}, on_rotation_cw90, Text{"顺时针90°"}};
const MenuCommand rotation_180{Name{"ui_rotation_180"}, on_rotation_180, Text{"180°"}};
const MenuCommand rotation_ccw90{Name{"ui_rotation_ccw90"}, on_rotation_ccw90, Text{"逆时针90°"}};
const MenuCommand load_image{Name{"ui_load_image"}, on_load_image, Text{"加载图片"}};
const MenuCommand save_current_view{Name{"ui_save_current_view"}, on_save_current_view, Text{"彩色"}};
const MenuCommand save_grayscale{Name{"ui_save_grayscale"}, on_save_grayscale, Text{"灰度"}};
// Reuses the handler name from the shared vocabulary, which the check box in ImagePanel is bound
// to as well. The label repeats under the following lines, where only the submenu tells the two
// apart.
const MenuCommand middle_lines_show{Name{"ui_middle_lines_show"}, on_show_middle_lines, Text{"显示"}};
const MenuCommand middle_lines_hide{Name{"ui_middle_lines_hide"}, on_hide_middle_lines, Text{"隐藏"}};
const MenuCommand following_lines_show{Name{"ui_following_lines_show"}, on_show_following_lines, Text{"显示"}};
const MenuCommand following_lines_hide{Name{"ui_following_lines_hide"}, on_hide_following_lines, Text{"隐藏"}};

const Name ui_zoom{"ui_zoom"}, ui_rotation{"ui_rotation"}, ui_save{"ui_save"},
    ui_middle_lines{"ui_middle_lines"}, ui_following_lines{"ui_following_lines"};
const Text zoom_label{"图像缩放"}, rotation_label{"图像旋转"}, save_label{"保存当前选择/显示"},
    middle_lines_label{"中线"}, following_lines_label{"跟随线"};

// The popup menu, top to bottom; its items in this order are also the order of their bindings.
const std::vector<MenuEntry> menu = {
    {&ui_zoom, &zoom_label, {&zoom_fit_page, &zoom_fit_width, &zoom_fit_height, &zoom_none}},
    {&ui_rotation, &rotation_label, {&rotation_none, &rotation_cw90, &rotation_180, &rotation_ccw90}},
    {},
    {nullptr, nullptr, {}, &load_image},
    {&ui_save, &save_label, {&save_current_view, &save_grayscale}},
    {},
    {&ui_middle_lines, &middle_lines_label, {&middle_lines_show, &middle_lines_hide}},
    {&ui_following_lines, &following_lines_label, {&following_lines_show, &following_lines_hide}},
};

// The row with a null widget is for the panel itself. wx does not pass mouse events from a child
// up to its parent, so a right click on ui_image reaches on_mouse_right_down and not the panel's
// handler. The wheel also differs: one handler over the image, another shared by both scroll bars.
const Binding bindings[] = {
    {nullptr, &EVT_RIGHT_DOWN, &ImageOnContextMenu},
    {&ui_image, &EVT_LEFT_DOWN, &on_start_dragging},
    {&ui_image, &EVT_MOTION, &on_mouse_motion},
    {&ui_image, &EVT_MOUSEWHEEL, &on_mouse_wheel},
    {&ui_image, &EVT_RIGHT_DOWN, &on_mouse_right_down},
    {&ui_scroll_bar_vertical, &EVT_MOUSEWHEEL, &on_mouse_wheel_scroll},
    {&ui_scroll_bar_horizontal, &EVT_MOUSEWHEEL, &on_mouse_wheel_scroll},
};

void plan_init(Plan& p) {
    p.add(init_panel_base());
    p.add(local_stmt(bSizer1, V::make(BoxSizer, {V::wx(VERTICAL)})));
    // The strip is a panel of its own, so the read-outs are children of ui_panel_info while the
    // panel is a child of self.
    p.add(store_stmt(ui_panel_info, V::make(Panel, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition),
                                                   V::wx(DefaultSize), V::wx(TAB_TRAVERSAL)})));
    p.add(local_stmt(ui_sizer_assist, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    // Needs both the panel and the sizer from the statements above, as it creates children of the
    // one and adds them to the other.
    image_parts::plan_readouts(p, V::attr(ui_panel_info), ui_sizer_assist);
    plan_set_sizer(p, V::attr(ui_panel_info), ui_sizer_assist);
    // Without EXPAND the strip keeps its natural width, however wide the image area grows.
    p.add(call_stmt(V::local(bSizer1), Add, {V::attr(ui_panel_info), num(0), V::wx(ALL), num(5)}));
    // Goes after the strip because bSizer1 is vertical and stacks its items in the order they are
    // added.
    image_parts::plan_image_area(p, bSizer1, bSizer2);
    plan_set_sizer(p, V::self(), bSizer1);
    plan_menu(p, ui_poup_menu, menu);
    plan_bindings(p, bindings);
    // Has to follow plan_menu, which creates the items these bindings refer to. It walks the same
    // table, so a command added to the menu is bound without a second list.
    plan_menu_bindings(p, menu);
}

// self.PopupMenu(self.ui_poup_menu, event.GetPosition()); the event is not skipped.
void plan_context_menu(Plan& p) {
    // GetPosition is relative to the window that got the event, and PopupMenu expects coordinates
    // of the window it is called on. Both are self here, so no conversion is needed; binding this
    // handler to a child would shift the menu.
    p.add(call_stmt(V::self(), PopupMenu,
                    {V::attr(ui_poup_menu), V::method(V::param(sig::event), GetPosition, {})}));
}

}  // namespace

// Of the handlers named in the tables, ImageOnContextMenu alone gets a body here; the others are
// given by name only.
extern const FormDef image = form("Image", Panel, init<plan_init>(sig::panel_init, Local_list), {bindings, menu},
                                  {handler<plan_context_menu>(ImageOnContextMenu)});

}  // namespace oxb
