// widgets.h — the tables a form is written in: widget rows, calls on one object, bindings and
// menus, each turned into the statements a class body would spell out.
#pragma once
#include <initializer_list>
#include <vector>

#include "forms/lang/statements.h"

namespace oxb {

// A call on an object made just before: OBJECT.METHOD(args...).
struct Setting {
    const Name* method = nullptr;
    Few<Val, 3> args;
};
using Settings = Few<Setting, 4>;

struct WidgetRow {
    const Name* attr;
    const Name* cls;
    Few<Val, 8> args;               // constructor arguments after the parent and wx.ID_ANY
    Settings settings;
    Val proportion, flags, border;  // SIZER.Add(self.ATTR, proportion, flags, border)
    int choices_local = -1;         // when set: LOCAL = [_(item), ...] just before the widget
    std::vector<const Text*> choices = {};
};

// Appends each row's statements, in order: the item list if any, then
// `self.ATTR = wx.CLS(PARENT, wx.ID_ANY, args...)`, its settings, and `SIZER.Add(...)`.
void plan_rows(Plan& plan, const Val& parent, int sizer, List<WidgetRow> rows);

// `TARGET.METHOD(args...)` for each setting, in order.
void plan_settings(Plan& plan, const Val& target, List<Setting> settings);

// `WINDOW.SetSizer(SIZER)`, `WINDOW.Layout()`, `SIZER.Fit(WINDOW)`.
void plan_set_sizer(Plan& plan, const Val& window, int sizer);

// `self.WINDOW.Bind(wx.BINDER, self.HOOK)`; `window` null binds on self. The binder is wx.NAME
// or wx.MODULE.NAME. The hook's name is also the name of its method.
struct Binding {
    Binding(const Name* window, const Name* binder, const Name* hook)
        : window(window), binder{binder}, hook(hook) {}
    Binding(const Name* window, std::initializer_list<const Name*> binder, const Name* hook)
        : window(window), binder(binder), hook(hook) {}
    const Name* window;
    Few<const Name*, 2> binder;
    const Name* hook;
};
void plan_bindings(Plan& plan, List<Binding> bindings);

// A command item of a menu: the attribute that holds it, its label, and the hook its command
// reaches. The hook's name is also the name of its method.
struct MenuCommand {
    const Name attr;
    const Name& hook;
    const Text label;
};
// An entry of a popup menu: a submenu with its items, a separator, or an item of its own.
struct MenuEntry {
    const Name* attr = nullptr;  // null with no items and no own item: a separator
    const Text* label = nullptr;
    std::vector<const MenuCommand*> items = {};
    const MenuCommand* own = nullptr;
};

// `self.MENU = wx.Menu()`, then each entry: its submenu and items, appended in order.
void plan_menu(Plan& plan, const Name& menu, List<MenuEntry> entries);
// `self.Bind(wx.EVT_MENU, self.HOOK, id=self.ITEM.GetId())` for every item, in menu order.
void plan_menu_bindings(Plan& plan, List<MenuEntry> entries);

}  // namespace oxb
