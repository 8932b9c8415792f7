// wxnames.h — the names the module reads from wx and from its own namespace, made once.
#pragma once
#include "module/consts.h"

namespace oxb::wxn {

// Defines one constant whose variable name and string come from the same token, so the two cannot
// drift apart: OXB_NAME(Skip) becomes `inline const Name Skip{"Skip"};`. The semicolon is part of
// the macro, which lets several uses share a line. `inline` makes every source file that includes
// this header share one object instead of getting its own copy. The id must be a valid C++
// identifier, not a keyword, and may be listed only once, since a repeat is a redefinition error.
#define OXB_NAME(id) inline const Name id{#id};
// Same for double-underscore names: OXB_DUNDER(init) becomes `dunder_init{"__init__"}`, the three
// adjacent literals joining into one. The variable gets a `dunder_` prefix because C++ reserves
// identifiers that contain two underscores in a row. Pass the bare word, as the underscores are
// added here.
#define OXB_DUNDER(id) inline const Name dunder_##id{"__" #id "__"};
// Module globals and builtins.
OXB_NAME(wx) OXB_NAME(_) OXB_NAME(gettext) OXB_DUNDER(test)
OXB_DUNDER(module) OXB_DUNDER(qualname) OXB_DUNDER(firstlineno) OXB_DUNDER(static_attributes)
OXB_DUNDER(orig_bases) OXB_DUNDER(mro_entries)
OXB_DUNDER(prepare) OXB_DUNDER(init) OXB_DUNDER(spec) OXB_NAME(_initializing)
// Parameter and keyword names.
OXB_NAME(self) OXB_NAME(parent) OXB_NAME(id) OXB_NAME(pos) OXB_NAME(size) OXB_NAME(style)
OXB_NAME(name) OXB_NAME(event) OXB_NAME(title)
// Windows, sizers and their methods.
OXB_NAME(Panel) OXB_NAME(Frame) OXB_NAME(BoxSizer) OXB_NAME(FlexGridSizer) OXB_NAME(Size)
OXB_NAME(Colour) OXB_NAME(Add) OXB_NAME(SetSizer) OXB_NAME(Layout) OXB_NAME(Fit) OXB_NAME(Bind)
OXB_NAME(Skip) OXB_NAME(Wrap) OXB_NAME(SetSelection) OXB_NAME(SetValue) OXB_NAME(GetId)
OXB_NAME(Centre) OXB_NAME(SetSizeHints) OXB_NAME(AddGrowableCol) OXB_NAME(SetFlexibleDirection)
OXB_NAME(SetNonFlexibleGrowMode) OXB_NAME(SetBackgroundColour) OXB_NAME(SetDigits)
OXB_NAME(PopupMenu) OXB_NAME(GetPosition) OXB_NAME(Append) OXB_NAME(AppendSubMenu)
OXB_NAME(AppendSeparator) OXB_NAME(SystemSettings) OXB_NAME(GetColour)
// Widget classes.
OXB_NAME(Button) OXB_NAME(Choice) OXB_NAME(StaticText) OXB_NAME(TextCtrl) OXB_NAME(CheckBox)
OXB_NAME(ScrollBar) OXB_NAME(SpinCtrl) OXB_NAME(SpinCtrlDouble) OXB_NAME(ListBox)
OXB_NAME(Menu) OXB_NAME(MenuItem) OXB_NAME(grid) OXB_NAME(Grid)
// Constants.
OXB_NAME(ID_ANY) OXB_NAME(DefaultPosition) OXB_NAME(DefaultSize) OXB_NAME(EmptyString)
OXB_NAME(TAB_TRAVERSAL) OXB_NAME(HORIZONTAL) OXB_NAME(VERTICAL) OXB_NAME(BOTH) OXB_NAME(ALL)
OXB_NAME(EXPAND) OXB_NAME(ALIGN_CENTER_VERTICAL) OXB_NAME(ALIGN_CENTER) OXB_NAME(ALIGN_LEFT)
OXB_NAME(ALIGN_TOP) OXB_NAME(TE_CENTER) OXB_NAME(TE_READONLY) OXB_NAME(SB_VERTICAL)
OXB_NAME(SB_HORIZONTAL) OXB_NAME(SP_ARROW_KEYS) OXB_NAME(FLEX_GROWMODE_SPECIFIED)
OXB_NAME(ITEM_NORMAL) OXB_NAME(SYS_COLOUR_HIGHLIGHT) OXB_NAME(CAPTION) OXB_NAME(CLOSE_BOX)
OXB_NAME(FRAME_FLOAT_ON_PARENT) OXB_NAME(FRAME_NO_TASKBAR) OXB_NAME(SYSTEM_MENU)
OXB_NAME(LB_NEEDED_SB) OXB_NAME(LB_SINGLE)
// Event binders.
OXB_NAME(EVT_BUTTON) OXB_NAME(EVT_CHOICE) OXB_NAME(EVT_CHECKBOX) OXB_NAME(EVT_LEFT_DOWN)
OXB_NAME(EVT_MOTION) OXB_NAME(EVT_MOUSEWHEEL) OXB_NAME(EVT_RIGHT_DOWN) OXB_NAME(EVT_MENU)
OXB_NAME(EVT_CLOSE) OXB_NAME(EVT_GRID_CELL_LEFT_DCLICK)
#undef OXB_NAME
#undef OXB_DUNDER

}  // namespace oxb::wxn
