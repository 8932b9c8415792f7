// assist.cpp — ImagePanelAssist: the floating tool window with the display settings.
#include "forms/lang/methods.h"
#include "forms/lang/widgets.h"
#include "forms/vocabulary.h"

namespace oxb {

namespace {

using namespace wxn;
using namespace vocab;
using V = Val;

// Each name is a slot number for V::local, and Local_list passes the same set to init at the end.
// Val::local raises SystemError for a slot at or past max_locals, so adding names here can make
// the import fail.
OXB_LOCALS(Local, bSizer7, fgSizer2, ui_zoom_modeChoices, ui_angleChoices, fgSizer1, bSizer8, fgSizer3);

const Name ui_zoom_rate{"ui_zoom_rate"}, ui_angle_degree{"ui_angle_degree"},
    ui_button_middle_line_color{"ui_button_middle_line_color"},
    ui_button_follow_line_color{"ui_button_follow_line_color"};
const Name on_close{"on_close"}, on_select_line_color{"on_select_line_color"};
const Text window_title{"ImagePanel助理"}, show_middle_lines{"显示中线"};

// The row with a null widget is for the frame itself. Both colour buttons name the same handler,
// so the binding alone does not tell it which line's colour is meant.
const Binding bindings[] = {
    {nullptr, &EVT_CLOSE, &on_close},
    {&ui_zoom_mode, &EVT_CHOICE, &on_change_zoom_mode},
    {&ui_angle, &EVT_CHOICE, &on_change_rotation},
    {&ui_checkbox_middle_lines, &EVT_CHECKBOX, &on_show_middle_lines},
    {&ui_button_middle_line_color, &EVT_BUTTON, &on_select_line_color},
    {&ui_button_follow_line_color, &EVT_BUTTON, &on_select_line_color},
    {&ui_button_load, &EVT_BUTTON, &on_load_image},
    {&ui_button_save_as, &EVT_BUTTON, &on_save_image},
};

// LOCAL = wx.FlexGridSizer(0, COLS, 0, 0) with its growable columns, flexible in both directions.
void plan_grid(Plan& p, int local, long cols, std::vector<long> growable) {
    // Zero rows lets wx add rows as items arrive: eight items in four columns make two rows.
    p.add(local_stmt(local, V::make(FlexGridSizer, {num(0), num(cols), num(0), num(0)})));
    // Columns count from zero, so {1, 3} in a grid of four stretches the second and the fourth.
    // The statement above must come first, as these calls read the sizer from its local slot.
    for (long col : growable) p.add(call_stmt(V::local(local), AddGrowableCol, {num(col)}));
    p.add(call_stmt(V::local(local), SetFlexibleDirection, {V::wx(BOTH)}));
    // With both directions flexible there is no non-flexible one left, so this mode matters only
    // if the direction above is narrowed.
    p.add(call_stmt(V::local(local), SetNonFlexibleGrowMode, {V::wx(FLEX_GROWMODE_SPECIFIED)}));
}

// bSizer7.Add(SIZER, PROPORTION, wx.EXPAND, 5): a sub-sizer, once all its items are in.
void plan_add_sizer(Plan& p, int sizer, long proportion) {
    // In the vertical bSizer7 the proportion shares out spare height, while EXPAND fills the
    // width. The border of 5 takes no room, because no side flag such as wx.ALL goes with it.
    p.add(call_stmt(V::local(bSizer7), Add, {V::local(sizer), num(proportion), V::wx(EXPAND), num(5)}));
}

// Records cells and statements without touching a wx object. The list cells made here need an
// active Building, otherwise store() raises SystemError.
void plan_init(Plan& p) {
    const V all_expand = V::flags({&ALL, &EXPAND});
    const V centred = V::flags({&ALL, &ALIGN_CENTER_VERTICAL});
    // A call cell calls again at each evaluation, so widgets sharing this one get a wx.Size each.
    // The -1 leaves a dimension to wx.
    const V any_size = V::make(Size, {num(-1), num(-1)});
    const V pos = V::wx(DefaultPosition), default_size = V::wx(DefaultSize), plain = num(0);
    const V spin_style = V::wx(SP_ARROW_KEYS);
    // The slot goes in twice: as the widget's choices argument and, next to the items, as the home
    // of their list. A new wx.Choice has nothing selected, hence SetSelection(0).
    auto choice = [&](const Name& attr, int local, std::vector<const Text*> items) {
        return WidgetRow{&attr, &Choice, {pos, any_size, V::local(local), plain},
                         {{&SetSelection, {num(0)}}}, plain, all_expand, num(5), local, std::move(items)};
    };
    // A negative width tells Wrap not to break the text, so the label stays on one line.
    auto label = [&](const Name& attr, const Text& text) {
        return WidgetRow{&attr, &StaticText, {V::tr(text), pos, default_size, plain},
                         {{&Wrap, {num(-1)}}}, plain, centred, num(5)};
    };
    // A text control used as a read-out: the user cannot type in it, and it starts empty. Only the
    // width is fixed; the -1 keeps the default height.
    auto field = [&](const Name& attr, long width, long proportion, const V& flags) {
        return WidgetRow{&attr, &TextCtrl,
                         {V::wx(EmptyString), pos, V::make(Size, {num(width), num(-1)}),
                          V::flags({&TE_CENTER, &TE_READONLY})},
                         {}, num(proportion), flags, num(5)};
    };
    auto check_box = [&](const Name& attr, const Text& text, Settings settings) {
        return WidgetRow{&attr, &CheckBox, {V::tr(text), pos, default_size, plain}, std::move(settings),
                         plain, all_expand, num(5)};
    };
    // A button without a label, whose background colour is its whole content.
    auto swatch = [&](const Name& attr, V colour) {
        return WidgetRow{&attr, &Button, {V::wx(EmptyString), pos, default_size, plain},
                         {{&SetBackgroundColour, {std::move(colour)}}}, plain, all_expand, num(5)};
    };
    auto button = [&](const Name& attr, const Text& text) {
        return WidgetRow{&attr, &Button, {V::tr(text), pos, any_size, plain}, {}, plain, all_expand, num(5)};
    };

    // wx.Frame.__init__(self, parent, id=wx.ID_ANY, title=_("ImagePanel助理"),
    //                   pos=wx.DefaultPosition, size=wx.Size(-1, -1), style=wx.CAPTION | ...)
    p.add(init_base(Frame, {{&id, V::wx(ID_ANY)},
                            {&title, V::tr(window_title)},
                            {&wxn::pos, V::wx(DefaultPosition)},
                            {&size, V::make(Size, {num(-1), num(-1)})},
                            {&style, V::flags({&CAPTION, &CLOSE_BOX, &FRAME_FLOAT_ON_PARENT, &FRAME_NO_TASKBAR,
                                               &SYSTEM_MENU, &TAB_TRAVERSAL})}}));
    // Default sizes as both minimum and maximum put no limit on resizing. The base __init__ has to
    // run before this, since wx refuses method calls on a window not yet created.
    p.add(call_stmt(V::self(), SetSizeHints, {default_size, default_size}));
    p.add(local_stmt(bSizer7, V::make(BoxSizer, {V::wx(VERTICAL)})));

    plan_grid(p, fgSizer2, 2, {0});
    // Four widgets in two columns give two rows, each a choice beside its spin control. The zoom
    // rate runs from 10 to 1000 and starts at 100; the angle runs from -360 to 360 in steps of 1,
    // shown with one decimal.
    plan_rows(p, V::self(), fgSizer2,
              {choice(ui_zoom_mode, ui_zoom_modeChoices, zoom_modes()),
               WidgetRow{&ui_zoom_rate, &SpinCtrl,
                         {V::str("100"), pos, default_size, spin_style, num(10), num(1000), num(100)},
                         {}, plain, all_expand, num(5)},
               choice(ui_angle, ui_angleChoices, angles()),
               WidgetRow{&ui_angle_degree, &SpinCtrlDouble,
                         {V::wx(EmptyString), pos, default_size, spin_style, num(-360), num(360),
                          V::real(0.0), num(1)},
                         {{&SetDigits, {num(1)}}}, plain, all_expand, num(5)}});
    plan_add_sizer(p, fgSizer2, 0);

    plan_grid(p, fgSizer1, 4, {1, 3});
    // Labels fall in columns 0 and 2 and fields in 1 and 3, the growable ones, so extra width goes
    // to the fields. Changing the order of items breaks that match.
    plan_rows(p, V::self(), fgSizer1,
              {label(m_staticText1, X), field(ui_x, 40, 0, all_expand), label(m_staticText2, Y),
               field(ui_y, 40, 0, all_expand), label(m_staticText4, width), field(ui_width, 40, 0, all_expand),
               label(m_staticText5, height), field(ui_height, 40, 0, all_expand)});
    // The only sub-sizer with a proportion above 0, so it takes the spare height of the window.
    plan_add_sizer(p, fgSizer1, 1);

    p.add(local_stmt(bSizer8, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    plan_rows(p, V::self(), bSizer8, {label(m_staticText3, RGB), field(ui_rgb, 90, 1, V::wx(ALL))});
    plan_add_sizer(p, bSizer8, 0);

    plan_grid(p, fgSizer3, 2, {1});
    // The highlight colour is asked of wx.SystemSettings each time the cell is evaluated, so it
    // follows the desktop's setting; the other swatch is fixed green.
    plan_rows(p, V::self(), fgSizer3,
              {check_box(ui_checkbox_middle_lines, show_middle_lines, {{&SetValue, {V::truth(true)}}}),
               swatch(ui_button_middle_line_color,
                      V::make({&SystemSettings, &GetColour}, {V::wx(SYS_COLOUR_HIGHLIGHT)})),
               check_box(ui_checkbox_follow_lines, follow_lines, {}),
               swatch(ui_button_follow_line_color, V::make(Colour, {num(0), num(255), num(0)}))});
    plan_add_sizer(p, fgSizer3, 0);

    plan_rows(p, V::self(), bSizer7, {button(ui_button_load, load), button(ui_button_save_as, save_as)});

    plan_set_sizer(p, V::self(), bSizer7);
    // Comes after the sizer is set, so that the layout is in place before the frame is centred.
    p.add(call_stmt(V::self(), Centre, {V::wx(BOTH)}));
    plan_bindings(p, bindings);
}

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, so the keyword
// is what lets other files link to this form.
extern const FormDef image_panel_assist =
    form("ImagePanelAssist", Frame, init<plan_init>(sig::frame_init, Local_list), {bindings});

}  // namespace oxb
