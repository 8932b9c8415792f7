// dashboard.cpp — BigEventDashBoard: a red alarm list beside the error-history grid.
#include "module/body.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

using namespace wxn;
using V = Val;

enum Local { bSizer46, ui_list_alarmChoices };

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
const Text level{"级别"}, timestamp{"时间戳"}, message{"消息"};
const Int i0{0}, i1{1}, i2{2}, i3{3}, i5{5}, i30{30}, i70{70}, i100{100}, i120{120}, i130{130},
    i250{250}, i255{255}, minus1{-1};

struct GridCall {
    const Name& method;
    std::vector<Val> args;
};

// The grid's settings, each a call on self.ui_grid_error_history.
const std::vector<GridCall>& grid_calls() {
    static const std::vector<GridCall> calls = {
        {CreateGrid, {V::k(i0), V::k(i3)}},
        {EnableEditing, {V::truth(false)}},
        {EnableGridLines, {V::truth(true)}},
        {EnableDragGridSize, {V::truth(false)}},
        {SetMargins, {V::k(i0), V::k(i0)}},
        {SetColSize, {V::k(i0), V::k(i70)}},
        {SetColSize, {V::k(i1), V::k(i130)}},
        {SetColSize, {V::k(i2), V::k(i250)}},
        {EnableDragColMove, {V::truth(false)}},
        {EnableDragColSize, {V::truth(true)}},
        {SetColLabelValue, {V::k(i0), V::tr(level)}},
        {SetColLabelValue, {V::k(i1), V::tr(timestamp)}},
        {SetColLabelValue, {V::k(i2), V::tr(message)}},
        {SetColLabelAlignment, {V::wx(ALIGN_CENTER), V::wx(ALIGN_CENTER)}},
        {EnableDragRowSize, {V::truth(true)}},
        {SetRowLabelSize, {V::k(i30)}},
        {SetRowLabelAlignment, {V::wx(ALIGN_CENTER), V::wx(ALIGN_CENTER)}},
        {SetDefaultCellAlignment, {V::wx(ALIGN_LEFT), V::wx(ALIGN_TOP)}},
    };
    return calls;
}

void plan_init(Plan& p) {
    const V all_expand = V::flags({&ALL, &EXPAND});
    stmt(p, init_panel_base());
    stmt(p, local_stmt(bSizer46, V::make(BoxSizer, {V::wx(HORIZONTAL)})));
    stmt(p, local_stmt(ui_list_alarmChoices, V::list({})));
    stmt(p, store_stmt(ui_list_alarm,
                       V::make(ListBox, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition), V::wx(DefaultSize),
                                         V::local(ui_list_alarmChoices),
                                         V::flags({&LB_NEEDED_SB, &LB_SINGLE})})));
    stmt(p, call_stmt(V::attr(ui_list_alarm), SetForegroundColour,
                      {V::make(Colour, {V::k(i255), V::k(i0), V::k(i0)})}));
    stmt(p, call_stmt(V::attr(ui_list_alarm), SetMinSize, {V::make(Size, {V::k(i120), V::k(i100)})}));
    stmt(p, call_stmt(V::local(bSizer46), Add, {V::attr(ui_list_alarm), V::k(i0), all_expand, V::k(i5)}));
    stmt(p, store_stmt(ui_grid_error_history,
                       V::make({&grid, &Grid}, {V::self(), V::wx(ID_ANY), V::wx(DefaultPosition),
                                                V::make(Size, {V::k(minus1), V::k(minus1)}), V::k(i0)})));
    for (const GridCall& g : grid_calls()) stmt(p, call_stmt(V::attr(ui_grid_error_history), g.method, g.args));
    stmt(p, call_stmt(V::local(bSizer46), Add,
                      {V::attr(ui_grid_error_history), V::k(i1), all_expand, V::k(i5)}));
    set_sizer(p, V::self(), bSizer46);
    // self.ui_grid_error_history.Bind(wx.grid.EVT_GRID_CELL_LEFT_DCLICK, self.on_show_error_detail)
    stmt(p, [](Ctx& c) {
        call({getattr(c.self_attr(ui_grid_error_history), Bind),
              getattr(c.wx(grid), EVT_GRID_CELL_LEFT_DCLICK), c.self_attr(on_show_error_detail)});
    });
}

}  // namespace

const FormDef big_event_dashboard = {
    "BigEventDashBoard",
    &Panel,
    {
        {"__init__", Shape::panel_init, plan_init, {"bSizer46", "ui_list_alarmChoices"}},
        {"__del__", Shape::finaliser},
        {"on_show_error_detail", Shape::hook},
    },
};

}  // namespace oxb
