// dashboard.cpp — BigEventDashBoard: a red alarm list beside the error-history grid.
#include "forms/lang/methods.h"
#include "forms/lang/widgets.h"

namespace oxb {

namespace {

using namespace wxn;
using V = Val;

// The second slot holds the list box's choices; it must be filled before the ListBox cell reads
// it.
OXB_LOCALS(Local, bSizer46, ui_list_alarmChoices);

const Name ui_list_alarm{"ui_list_alarm"};
const Name ui_grid_error_history{"ui_grid_error_history"};
const Name on_show_error_detail{"on_show_error_detail"};
const Name SetForegroundColour{"SetForegroundColour"}, SetMinSize{"SetMinSize"};
const Name CreateGrid{"CreateGrid"}, EnableEditing{"EnableEditing"},
    EnableGridLines{"EnableGridLines"}, EnableDragGridSize{"EnableDragGridSize"},
    SetMargins{"SetMargins"}, SetColSize{"SetColSize"}, EnableDragColMove{"EnableDragColMove"},
    EnableDragColSize{"EnableDragColSize"}, SetColLabelValue{"SetColLabelValue"},
    SetColLabelAlignment{"SetColLabelAlignment"}, EnableDragRowSize{"EnableDragRowSize"},
    SetRowLabelSize{"SetRowLabelSize"}, SetRowLabelAlignment{"SetRowLabelAlignment"},
    SetDefaultCellAlignment{"SetDefaultCellAlignment"};
// Kept as untranslated text: V::tr looks up `_` at evaluation, so the headings follow the
// translation installed at that moment.
const Text level{"级别"}, timestamp{"时间戳"}, message{"消息"};

// The event is given as a path, because it lives in the wx.grid submodule and not in wx itself.
// Val::wx reads such a path one attribute at a time, starting from wx.
const Binding bindings[] = {
    {&ui_grid_error_history, {&grid, &EVT_GRID_CELL_LEFT_DCLICK}, &on_show_error_detail},
};

void plan_init(Plan& p) {
    const V all_expand = V::flags({&ALL, &EXPAND});
    p.add(init_panel_base());
    p.add(local_stmt(bSizer46, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    // An empty list cell has a count of 0, so eval skips both of its loops and returns a new empty
    // list each time. The list box therefore starts without entries.
    p.add(local_stmt(ui_list_alarmChoices, V::list({})));
    p.add(store_stmt(ui_list_alarm,
                     V::make(ListBox, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition), V::wx(DefaultSize),
                                       V::local(ui_list_alarmChoices), V::flags({&LB_NEEDED_SB, &LB_SINGLE})})));
    // These calls reach the list box through self.ui_list_alarm, so the store above has to come
    // first. Red applies to the text, and the minimum size keeps an empty list visible at 120 by
    // 100.
    plan_settings(p, V::attr(ui_list_alarm),
                  {{&SetForegroundColour, {V::make(Colour, {num(255), num(0), num(0)})}},
                   {&SetMinSize, {V::make(Size, {num(120), num(100)})}}});
    // Proportion 0 keeps the list at its own width in the horizontal sizer, while EXPAND stretches
    // it to the full height.
    p.add(call_stmt(V::local(bSizer46), Add, {V::attr(ui_list_alarm), num(0), all_expand, num(5)}));
    // Among the settings that follow, CreateGrid must stay first: it makes the 0 rows and 3
    // columns that the column calls refer to by index 0 to 2. The widths 70, 130 and 250 add up to
    // 450 pixels, and a fourth column would need the count, a width and a label changed together.
    p.add(store_stmt(ui_grid_error_history,
                     V::make({&grid, &Grid}, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition),
                                              V::make(Size, {num(-1), num(-1)}), num(0)})));
    // The grid's settings.
    plan_settings(p, V::attr(ui_grid_error_history),
                  {
                      {&CreateGrid, {num(0), num(3)}},
                      {&EnableEditing, {V::truth(false)}},
                      {&EnableGridLines, {V::truth(true)}},
                      {&EnableDragGridSize, {V::truth(false)}},
                      {&SetMargins, {num(0), num(0)}},
                      {&SetColSize, {num(0), num(70)}},
                      {&SetColSize, {num(1), num(130)}},
                      {&SetColSize, {num(2), num(250)}},
                      {&EnableDragColMove, {V::truth(false)}},
                      {&EnableDragColSize, {V::truth(true)}},
                      {&SetColLabelValue, {num(0), V::tr(level)}},
                      {&SetColLabelValue, {num(1), V::tr(timestamp)}},
                      {&SetColLabelValue, {num(2), V::tr(message)}},
                      {&SetColLabelAlignment, {V::wx(ALIGN_CENTER), V::wx(ALIGN_CENTER)}},
                      {&EnableDragRowSize, {V::truth(true)}},
                      {&SetRowLabelSize, {num(30)}},
                      {&SetRowLabelAlignment, {V::wx(ALIGN_CENTER), V::wx(ALIGN_CENTER)}},
                      {&SetDefaultCellAlignment, {V::wx(ALIGN_LEFT), V::wx(ALIGN_TOP)}},
                  });
    // As the only item with a proportion above 0, the grid receives all the spare width.
    p.add(call_stmt(V::local(bSizer46), Add, {V::attr(ui_grid_error_history), num(1), all_expand, num(5)}));
    plan_set_sizer(p, V::self(), bSizer46);
    // Comes last because the binding names ui_grid_error_history, which must be on self by then.
    plan_bindings(p, bindings);
}

}  // namespace

// The bindings go in here as well as into the plan, so one table serves both and a new row reaches
// both.
extern const FormDef big_event_dashboard =
    form("BigEventDashBoard", Panel, init<plan_init>(sig::panel_init, Local_list), {bindings});

}  // namespace oxb
