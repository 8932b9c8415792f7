// rows.cpp — statements from widget and binding tables.
#include "module/rows.h"

#include "module/wxnames.h"

namespace oxb {

void plan_rows(Plan& plan, const Val& parent, int sizer, const std::vector<WidgetRow>& rows) {
    for (const WidgetRow& row : rows) {
        // Local 0 is a valid slot, so only a negative index means no item list. The list is stored
        // before the widget so that the constructor arguments can read that local.
        if (row.choices_local >= 0) stmt(plan, local_stmt(row.choices_local, Val::list(row.choices)));
        std::vector<Val> args{parent, Val::wx(wxn::ID_ANY)};
        args.insert(args.end(), row.args.begin(), row.args.end());
        stmt(plan, store_stmt(*row.attr, Val::make(*row.cls, std::move(args))));
        // Settings and Add reach the widget through its attribute, so they must come after the
        // store.
        for (const Setting& s : row.settings) stmt(plan, call_stmt(Val::attr(*row.attr), *s.method, s.args));
        stmt(plan, call_stmt(Val::local(sizer), wxn::Add,
                             {Val::attr(*row.attr), row.proportion, row.flags, row.border}));
    }
}

void plan_bindings(Plan& plan, const std::vector<Binding>& bindings) {
    // A non-null window is read as an attribute of self, so the statements that store it must be
    // planned earlier.
    for (const Binding& b : bindings)
        stmt(plan, call_stmt(b.window ? Val::attr(*b.window) : Val::self(), wxn::Bind,
                             {Val::wx(*b.binder), Val::attr(*b.hook)}));
}

}  // namespace oxb
