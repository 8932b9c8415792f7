// image.cpp — Image: the information strip, the image area and its right-click context menu.
#include "forms/image/common.h"
#include "module/vocabulary.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

using namespace wxn;
using namespace vocab;
using V = Val;

enum Local { bSizer1, ui_sizer_assist, bSizer2 };

const Name ui_panel_info{"ui_panel_info"}, ui_poup_menu{"ui_poup_menu"};
const Name on_mouse_right_down{"on_mouse_right_down"}, ImageOnContextMenu{"ImageOnContextMenu"};

// A plain command item of the context menu and the hook its command reaches.
struct Item {
    const Name attr, hook;
    const Text label;
};
// An entry of the popup menu: a submenu with its items, a separator, or an item of its own.
struct Entry {
    const Name* attr;  // null: a separator
    const Text* label;
    std::vector<Item*> items;  // empty: the entry is the single item `own`
    Item* own = nullptr;
};

Item zoom_fit_page{Name{"ui_zoom_fit_page"}, Name{"on_zoom_fit_page"}, Text{"适合页面"}};
Item zoom_fit_width{Name{"ui_zoom_fit_width"}, Name{"on_zoom_fit_width"}, Text{"适合宽度"}};
Item zoom_fit_height{Name{"ui_zoom_fit_height"}, Name{"on_zoom_fit_height"}, Text{"适合高度"}};
Item zoom_none{Name{"ui_zoom_none"}, Name{"on_zoom_none"}, Text{"100%"}};
Item rotation_none{Name{"ui_rotation_none"}, Name{"on_rotation_none"}, Text{"0°"}};
Item rotation_cw90{Name{"ui_rotation_cw90"}, Name{"on_rotation_cw90"}, Text{"顺时针90°"}};
Item rotation_180{Name{"ui_rotation_180"}, Name{"on_rotation_180"}, Text{"180°"}};
Item rotation_ccw90{Name{"ui_rotation_ccw90"}, Name{"on_rotation_ccw90"}, Text{"逆时针90°"}};
Item load_image{Name{"ui_load_image"}, Name{"on_load_image"}, Text{"加载图片"}};
Item save_current_view{Name{"ui_save_current_view"}, Name{"on_save_current_view"}, Text{"彩色"}};
Item save_grayscale{Name{"ui_save_grayscale"}, Name{"on_save_grayscale"}, Text{"灰度"}};
Item middle_lines_show{Name{"ui_middle_lines_show"}, Name{"on_show_middle_lines"}, Text{"显示"}};
Item middle_lines_hide{Name{"ui_middle_lines_hide"}, Name{"on_hide_middle_lines"}, Text{"隐藏"}};
Item following_lines_show{Name{"ui_following_lines_show"}, Name{"on_show_following_lines"}, Text{"显示"}};
Item following_lines_hide{Name{"ui_following_lines_hide"}, Name{"on_hide_following_lines"}, Text{"隐藏"}};

const Name ui_zoom{"ui_zoom"}, ui_rotation{"ui_rotation"}, ui_save{"ui_save"},
    ui_middle_lines{"ui_middle_lines"}, ui_following_lines{"ui_following_lines"};
const Text zoom_label{"图像缩放"}, rotation_label{"图像旋转"}, save_label{"保存当前选择/显示"},
    middle_lines_label{"中线"}, following_lines_label{"跟随线"};

// The popup menu, top to bottom; its items in this order are also the order of their bindings.
const std::vector<Entry>& menu() {
    static const std::vector<Entry> entries = {
        {&ui_zoom, &zoom_label, {&zoom_fit_page, &zoom_fit_width, &zoom_fit_height, &zoom_none}},
        {&ui_rotation, &rotation_label, {&rotation_none, &rotation_cw90, &rotation_180, &rotation_ccw90}},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}, &load_image},
        {&ui_save, &save_label, {&save_current_view, &save_grayscale}},
        {nullptr, nullptr, {}},
        {&ui_middle_lines, &middle_lines_label, {&middle_lines_show, &middle_lines_hide}},
        {&ui_following_lines, &following_lines_label, {&following_lines_show, &following_lines_hide}},
    };
    return entries;
}

// self.ITEM = wx.MenuItem(self.MENU, wx.ID_ANY, _(label), wx.EmptyString, wx.ITEM_NORMAL);
// self.MENU.Append(self.ITEM)
void plan_item(Plan& p, const Name& in, const Item& item) {
    stmt(p, store_stmt(item.attr, V::make(MenuItem, {V::attr(in), V::wx(ID_ANY), V::tr(item.label),
                                                     V::wx(EmptyString), V::wx(ITEM_NORMAL)})));
    stmt(p, call_stmt(V::attr(in), Append, {V::attr(item.attr)}));
}

void plan_menu(Plan& p) {
    stmt(p, store_stmt(ui_poup_menu, V::make(Menu, {})));
    for (const Entry& e : menu()) {
        if (e.own) {
            plan_item(p, ui_poup_menu, *e.own);
        } else if (!e.attr) {
            stmt(p, call_stmt(V::attr(ui_poup_menu), AppendSeparator, {}));
        } else {
            stmt(p, store_stmt(*e.attr, V::make(Menu, {})));
            for (const Item* item : e.items) plan_item(p, *e.attr, *item);
            stmt(p, call_stmt(V::attr(ui_poup_menu), AppendSubMenu, {V::attr(*e.attr), V::tr(*e.label)}));
        }
    }
}

// self.Bind(wx.EVT_MENU, self.HOOK, id=self.ITEM.GetId()) for every item, in menu order.
void plan_menu_bindings(Plan& p) {
    PyObject* kwnames = take(PyTuple_Pack(1, id.get())).release();
    for (const Entry& e : menu()) {
        std::vector<Item*> items = e.own ? std::vector<Item*>{e.own} : e.items;
        for (const Item* item : items)
            stmt(p, [kwnames, item](Ctx& c) {
                call({c.self_attr(Bind), c.wx(EVT_MENU), c.self_attr(item->hook),
                      call({getattr(c.self_attr(item->attr), GetId)})},
                     kwnames);
            });
    }
}

void plan_init(Plan& p) {
    stmt(p, init_panel_base());
    stmt(p, local_stmt(bSizer1, V::make(BoxSizer, {V::wx(VERTICAL)})));
    stmt(p, store_stmt(ui_panel_info, V::make(Panel, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition),
                                                     V::wx(DefaultSize), V::wx(TAB_TRAVERSAL)})));
    stmt(p, local_stmt(ui_sizer_assist, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    image_common::plan_readouts(p, V::attr(ui_panel_info), ui_sizer_assist);
    set_sizer(p, V::attr(ui_panel_info), ui_sizer_assist);
    stmt(p, call_stmt(V::local(bSizer1), Add, {V::attr(ui_panel_info), V::k(i0), V::wx(ALL), V::k(i5)}));
    image_common::plan_image_area(p, bSizer1, bSizer2);
    set_sizer(p, V::self(), bSizer1);
    plan_menu(p);
    plan_bindings(p, {
                         {nullptr, &EVT_RIGHT_DOWN, &ImageOnContextMenu},
                         {&ui_image, &EVT_LEFT_DOWN, &on_start_dragging},
                         {&ui_image, &EVT_MOTION, &on_mouse_motion},
                         {&ui_image, &EVT_MOUSEWHEEL, &on_mouse_wheel},
                         {&ui_image, &EVT_RIGHT_DOWN, &on_mouse_right_down},
                         {&ui_scroll_bar_vertical, &EVT_MOUSEWHEEL, &on_mouse_wheel_scroll},
                         {&ui_scroll_bar_horizontal, &EVT_MOUSEWHEEL, &on_mouse_wheel_scroll},
                     });
    plan_menu_bindings(p);
}

// self.PopupMenu(self.ui_poup_menu, event.GetPosition()); the event is not skipped.
void plan_context_menu(Plan& p) {
    stmt(p, [](Ctx& c) {
        call({c.self_attr(PopupMenu), c.self_attr(ui_poup_menu), call({getattr(c.param(1), GetPosition)})});
    });
}

}  // namespace

const FormDef image = {
    "Image",
    &Panel,
    {
        {"__init__", Shape::panel_init, plan_init, {"bSizer1", "ui_sizer_assist", "bSizer2"}},
        {"__del__", Shape::finaliser},
        {"on_start_dragging", Shape::hook},
        {"on_mouse_motion", Shape::hook},
        {"on_mouse_wheel", Shape::hook},
        {"on_mouse_right_down", Shape::hook},
        {"on_mouse_wheel_scroll", Shape::hook},
        {"on_zoom_fit_page", Shape::hook},
        {"on_zoom_fit_width", Shape::hook},
        {"on_zoom_fit_height", Shape::hook},
        {"on_zoom_none", Shape::hook},
        {"on_rotation_none", Shape::hook},
        {"on_rotation_cw90", Shape::hook},
        {"on_rotation_180", Shape::hook},
        {"on_rotation_ccw90", Shape::hook},
        {"on_load_image", Shape::hook},
        {"on_save_current_view", Shape::hook},
        {"on_save_grayscale", Shape::hook},
        {"on_show_middle_lines", Shape::hook},
        {"on_hide_middle_lines", Shape::hook},
        {"on_show_following_lines", Shape::hook},
        {"on_hide_following_lines", Shape::hook},
        {"ImageOnContextMenu", Shape::opener, plan_context_menu},
    },
};

}  // namespace oxb
