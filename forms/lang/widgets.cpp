// widgets.cpp — statements from widget, binding and menu tables.
#include "forms/lang/widgets.h"

#include "forms/lang/wxnames.h"

namespace oxb {

using namespace wxn;
using V = Val;

// The target cell is copied into every statement, so the object is looked up again for each
// setting when the body runs.
void plan_settings(Plan& plan, const Val& target, List<Setting> settings) {
    for (const Setting& s : settings) plan.add(call_stmt(target, *s.method, s.args));
}

void plan_rows(Plan& plan, const Val& parent, int sizer, List<WidgetRow> rows) {
    for (const WidgetRow& row : rows) {
        // A negative slot means the row has no item list. Otherwise the list is stored in the
        // local first, so the row's own arguments can refer to it.
        if (row.choices_local >= 0) plan.add(local_stmt(row.choices_local, V::list(row.choices)));
        // wx.CLS(PARENT, wx.ID_ANY, args...)
        Val args[2 + decltype(row.args)::capacity] = {parent, V::wx(ID_ANY)};
        // Counts the cells really in use: a row with three arguments gives n = 5, the parent and
        // wx.ID_ANY included. The unused places at the end of the array stay out of the call.
        const std::size_t n = std::copy(row.args.begin(), row.args.end(), args + 2) - args;
        plan.add(store_stmt(*row.attr, V::make(*row.cls, List<Val>(args, n))));
        // The settings and the Add call read the widget back from self, so they must come after
        // the store above.
        plan_settings(plan, V::attr(*row.attr), row.settings);
        plan.add(call_stmt(V::local(sizer), Add, {V::attr(*row.attr), row.proportion, row.flags, row.border}));
    }
}

void plan_set_sizer(Plan& plan, const Val& window, int sizer) {
    plan.add(call_stmt(window, SetSizer, {V::local(sizer)}));
    plan.add(call_stmt(window, Layout, {}));
    plan.add(call_stmt(V::local(sizer), Fit, {window}));
}

void plan_bindings(Plan& plan, List<Binding> bindings) {
    for (const Binding& b : bindings)
        plan.add(call_stmt(b.window ? V::attr(*b.window) : V::self(), Bind, {V::wx(b.binder), V::attr(*b.hook)}));
}

namespace {

// self.ITEM = wx.MenuItem(self.MENU, wx.ID_ANY, _(label), wx.EmptyString, wx.ITEM_NORMAL);
// self.MENU.Append(self.ITEM)
void plan_item(Plan& plan, const Name& in, const MenuCommand& item) {
    plan.add(store_stmt(item.attr, V::make(wxn::MenuItem, {V::attr(in), V::wx(ID_ANY), V::tr(item.label),
                                                           V::wx(EmptyString), V::wx(ITEM_NORMAL)})));
    plan.add(call_stmt(V::attr(in), Append, {V::attr(item.attr)}));
}

}  // namespace

void plan_menu(Plan& plan, const Name& menu, List<MenuEntry> entries) {
    plan.add(store_stmt(menu, V::make(Menu, {})));
    for (const MenuEntry& e : entries) {
        // An own item is tested first because such an entry may also leave attr null, which the
        // next branch takes for a separator.
        if (e.own) {
            plan_item(plan, menu, *e.own);
        } else if (!e.attr) {
            plan.add(call_stmt(V::attr(menu), AppendSeparator, {}));
        } else {
            // The submenu is stored on self and filled before it is appended to its parent menu,
            // since each of these statements finds it again through self.
            plan.add(store_stmt(*e.attr, V::make(Menu, {})));
            for (const MenuCommand* item : e.items) plan_item(plan, *e.attr, *item);
            plan.add(call_stmt(V::attr(menu), AppendSubMenu, {V::attr(*e.attr), V::tr(*e.label)}));
        }
    }
}

// GetId is called on the stored items when these statements run, so they must run after those of
// plan_menu for the same entries.
void plan_menu_bindings(Plan& plan, List<MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
        // Both cases are views into the entry, without a copy: a single own item is read as a list
        // of length one, and a separator without items gives an empty list, so nothing is bound.
        const List<const MenuCommand*> items = e.own ? List<const MenuCommand*>(&e.own, 1) : List<const MenuCommand*>(e.items);
        for (const MenuCommand* item : items)
            plan.add(call_stmt(V::self(), Bind, {V::wx(EVT_MENU), V::attr(item->hook)},
                               {{&id, V::method(V::attr(item->attr), GetId, {})}}));
    }
}

}  // namespace oxb
