// rows.h — widget tables: each row a widget created, stored, configured and added to a sizer.
#pragma once
#include <vector>

#include "module/body.h"

namespace oxb {

// A call on the widget right after it is stored: self.ATTR.METHOD(args...).
struct Setting {
    const Name* method;
    std::vector<Val> args;
};

struct WidgetRow {
    const Name* attr;
    const Name* cls;
    std::vector<Val> args;          // constructor arguments after the parent and wx.ID_ANY
    std::vector<Setting> settings;
    Val proportion, flags, border;  // SIZER.Add(self.ATTR, proportion, flags, border)
    int choices_local = -1;         // when set: LOCAL = [_(item), ...] just before the widget
    std::vector<const Text*> choices = {};
};

// Appends each row's statements, in order: the item list if any, then
// `self.ATTR = wx.CLS(PARENT, wx.ID_ANY, args...)`, its settings, and `SIZER.Add(...)`.
void plan_rows(Plan& plan, const Val& parent, int sizer, const std::vector<WidgetRow>& rows);

// `self.WINDOW.Bind(wx.BINDER, self.HOOK)`; `window` null binds on self.
struct Binding {
    const Name* window;
    const Name* binder;
    const Name* hook;
};
void plan_bindings(Plan& plan, const std::vector<Binding>& bindings);

}  // namespace oxb
