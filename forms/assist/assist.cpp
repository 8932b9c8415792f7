// assist.cpp — ImagePanelAssist: the floating tool window with the display settings.
#include "module/rows.h"
#include "module/vocabulary.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

using namespace wxn;
using namespace vocab;
using V = Val;

enum Local { bSizer7, fgSizer2, ui_zoom_modeChoices, ui_angleChoices, fgSizer1, bSizer8, fgSizer3 };

const Name ui_zoom_rate{"ui_zoom_rate"}, ui_angle_degree{"ui_angle_degree"},
    ui_button_middle_line_color{"ui_button_middle_line_color"},
    ui_button_follow_line_color{"ui_button_follow_line_color"};
const Name on_close{"on_close"}, on_select_line_color{"on_select_line_color"};
const Text window_title{"ImagePanel助理"}, show_middle_lines{"显示中线"}, zoom_rate_value{"100"};
const Int i10{10}, i40{40}, i90{90}, i100{100}, i255{255}, i360{360}, i1000{1000}, minus360{-360};
const Real zero_degrees{0.0};

// wx.Frame.__init__(self, parent, id=wx.ID_ANY, title=_("ImagePanel助理"), pos=wx.DefaultPosition,
//                   size=wx.Size(-1, -1), style=wx.CAPTION | ... | wx.TAB_TRAVERSAL)
Stmt init_frame_base() {
    PyObject* kwnames = take(PyTuple_Pack(5, id.get(), title.get(), pos.get(), size.get(), style.get())).release();
    V frame_style = V::flags(
        {&CAPTION, &CLOSE_BOX, &FRAME_FLOAT_ON_PARENT, &FRAME_NO_TASKBAR, &SYSTEM_MENU, &TAB_TRAVERSAL});
    return [kwnames, frame_style = std::move(frame_style)](Ctx& c) {
        call({getattr(c.wx(Frame), dunder_init), c.self(), c.param(1), c.wx(ID_ANY), c.tr(window_title),
              c.wx(DefaultPosition), call({c.wx(Size), minus1, minus1}), frame_style.eval(c)},
             kwnames);
    };
}

// LOCAL = wx.FlexGridSizer(0, COLS, 0, 0) with its growable columns, flexible in both directions.
void plan_grid(Plan& p, int local, const Int& cols, std::vector<const Int*> growable) {
    stmt(p, local_stmt(local, V::make(FlexGridSizer, {V::k(i0), V::k(cols), V::k(i0), V::k(i0)})));
    for (const Int* col : growable) stmt(p, call_stmt(V::local(local), AddGrowableCol, {V::k(*col)}));
    stmt(p, call_stmt(V::local(local), SetFlexibleDirection, {V::wx(BOTH)}));
    stmt(p, call_stmt(V::local(local), SetNonFlexibleGrowMode, {V::wx(FLEX_GROWMODE_SPECIFIED)}));
}

// bSizer7.Add(SIZER, PROPORTION, wx.EXPAND, 5): a sub-sizer, once all its items are in.
void plan_add_sizer(Plan& p, int sizer, const Int& proportion) {
    stmt(p, call_stmt(V::local(bSizer7), Add, {V::local(sizer), V::k(proportion), V::wx(EXPAND), V::k(i5)}));
}

void plan_init(Plan& p) {
    const V all_expand = V::flags({&ALL, &EXPAND});
    const V centred = V::flags({&ALL, &ALIGN_CENTER_VERTICAL});
    const V any_size = V::make(Size, {V::k(minus1), V::k(minus1)});
    const V pos = V::wx(DefaultPosition), default_size = V::wx(DefaultSize), plain = V::k(i0);
    const V spin_style = V::wx(SP_ARROW_KEYS);
    auto choice = [&](const Name& attr, int local, std::vector<const Text*> items) {
        return WidgetRow{&attr, &Choice, {pos, any_size, V::local(local), plain},
                         {{&SetSelection, {V::k(i0)}}}, plain, all_expand, V::k(i5), local, std::move(items)};
    };
    auto label = [&](const Name& attr, const Text& text) {
        return WidgetRow{&attr, &StaticText, {V::tr(text), pos, default_size, plain},
                         {{&Wrap, {V::k(minus1)}}}, plain, centred, V::k(i5)};
    };
    auto field = [&](const Name& attr, const Int& width, const Int& proportion, const V& flags) {
        return WidgetRow{&attr, &TextCtrl,
                         {V::wx(EmptyString), pos, V::make(Size, {V::k(width), V::k(minus1)}),
                          V::flags({&TE_CENTER, &TE_READONLY})},
                         {}, V::k(proportion), flags, V::k(i5)};
    };
    auto check_box = [&](const Name& attr, const Text& text, std::vector<Setting> settings) {
        return WidgetRow{&attr, &CheckBox, {V::tr(text), pos, default_size, plain}, std::move(settings),
                         plain, all_expand, V::k(i5)};
    };
    auto swatch = [&](const Name& attr, V colour) {
        return WidgetRow{&attr, &Button, {V::wx(EmptyString), pos, default_size, plain},
                         {{&SetBackgroundColour, {std::move(colour)}}}, plain, all_expand, V::k(i5)};
    };
    auto button = [&](const Name& attr, const Text& text) {
        return WidgetRow{&attr, &Button, {V::tr(text), pos, any_size, plain}, {}, plain, all_expand, V::k(i5)};
    };

    stmt(p, init_frame_base());
    stmt(p, call_stmt(V::self(), SetSizeHints, {default_size, default_size}));
    stmt(p, local_stmt(bSizer7, V::make(BoxSizer, {V::wx(VERTICAL)})));

    plan_grid(p, fgSizer2, i2, {&i0});
    plan_rows(p, V::self(), fgSizer2,
              {choice(ui_zoom_mode, ui_zoom_modeChoices, zoom_modes()),
               WidgetRow{&ui_zoom_rate, &SpinCtrl,
                         {V::k(zoom_rate_value), pos, default_size, spin_style, V::k(i10), V::k(i1000), V::k(i100)},
                         {}, plain, all_expand, V::k(i5)},
               choice(ui_angle, ui_angleChoices, angles()),
               WidgetRow{&ui_angle_degree, &SpinCtrlDouble,
                         {V::wx(EmptyString), pos, default_size, spin_style, V::k(minus360), V::k(i360),
                          V::k(zero_degrees), V::k(i1)},
                         {{&SetDigits, {V::k(i1)}}}, plain, all_expand, V::k(i5)}});
    plan_add_sizer(p, fgSizer2, i0);

    plan_grid(p, fgSizer1, i4, {&i1, &i3});
    plan_rows(p, V::self(), fgSizer1,
              {label(m_staticText1, X), field(ui_x, i40, i0, all_expand), label(m_staticText2, Y),
               field(ui_y, i40, i0, all_expand), label(m_staticText4, width), field(ui_width, i40, i0, all_expand),
               label(m_staticText5, height), field(ui_height, i40, i0, all_expand)});
    plan_add_sizer(p, fgSizer1, i1);

    stmt(p, local_stmt(bSizer8, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    plan_rows(p, V::self(), bSizer8, {label(m_staticText3, RGB), field(ui_rgb, i90, i1, V::wx(ALL))});
    plan_add_sizer(p, bSizer8, i0);

    plan_grid(p, fgSizer3, i2, {&i1});
    plan_rows(p, V::self(), fgSizer3,
              {check_box(ui_checkbox_middle_lines, show_middle_lines, {{&SetValue, {V::truth(true)}}}),
               swatch(ui_button_middle_line_color,
                      V::make({&SystemSettings, &GetColour}, {V::wx(SYS_COLOUR_HIGHLIGHT)})),
               check_box(ui_checkbox_follow_lines, follow_lines, {}),
               swatch(ui_button_follow_line_color, V::make(Colour, {V::k(i0), V::k(i255), V::k(i0)}))});
    plan_add_sizer(p, fgSizer3, i0);

    plan_rows(p, V::self(), bSizer7, {button(ui_button_load, load), button(ui_button_save_as, save_as)});

    set_sizer(p, V::self(), bSizer7);
    stmt(p, call_stmt(V::self(), Centre, {V::wx(BOTH)}));
    plan_bindings(p, {
                         {nullptr, &EVT_CLOSE, &on_close},
                         {&ui_zoom_mode, &EVT_CHOICE, &on_change_zoom_mode},
                         {&ui_angle, &EVT_CHOICE, &on_change_rotation},
                         {&ui_checkbox_middle_lines, &EVT_CHECKBOX, &on_show_middle_lines},
                         {&ui_button_middle_line_color, &EVT_BUTTON, &on_select_line_color},
                         {&ui_button_follow_line_color, &EVT_BUTTON, &on_select_line_color},
                         {&ui_button_load, &EVT_BUTTON, &on_load_image},
                         {&ui_button_save_as, &EVT_BUTTON, &on_save_image},
                     });
}

}  // namespace

const FormDef image_panel_assist = {
    "ImagePanelAssist",
    &Frame,
    {
        {"__init__", Shape::frame_init, plan_init,
         {"bSizer7", "fgSizer2", "ui_zoom_modeChoices", "ui_angleChoices", "fgSizer1", "bSizer8", "fgSizer3"}},
        {"__del__", Shape::finaliser},
        {"on_close", Shape::hook},
        {"on_change_zoom_mode", Shape::hook},
        {"on_change_rotation", Shape::hook},
        {"on_show_middle_lines", Shape::hook},
        {"on_select_line_color", Shape::hook},
        {"on_load_image", Shape::hook},
        {"on_save_image", Shape::hook},
    },
};

}  // namespace oxb
