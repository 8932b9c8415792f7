// cells.h — the context of a running body and the cells its statements are made of: each
// cell says how to produce one value, and evaluates in Python's left-to-right order.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "module/call.h"
#include "module/form.h"

namespace oxb {

struct CellStore;

// The running body: bound parameters (borrowed), the globals of the method, the parts of its
// cells, and locals.
struct Ctx {
    PyObject* const* params;
    PyObject* globals;
    const CellStore* cells;
    Ref locals[max_locals];

    Ref param(int i) const { return Ref::borrow(params[i]); }
    Ref self() const { return param(0); }
    Ref local(int i) const { return Ref::borrow(locals[i].get()); }
    void set_local(int i, Ref value) { locals[i] = std::move(value); }

    Ref global(const Const& name) const { return load_global(globals, name); }
    Ref wx(const Const& name) const;                 // wx.NAME
    Ref tr(const Text& text) const;                  // _("text")
    Ref self_attr(const Const& name) const;          // self.NAME
    void store(const Const& name, Ref value) const;  // self.NAME = value
};

class Val;
// A keyword argument of a call cell: NAME=VALUE.
struct Kw;

// A list handed to a function that makes cells or statements: a braced list or a vector, read
// while the call lasts and not kept.
template <class T>
class List {
public:
    List() = default;
// GCC only: neither clang nor MSVC has this warning (nor reads GCC's pragmas).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"  // a view for the call, on purpose
#endif
    List(std::initializer_list<T> items) : begin_(items.begin()), size_(items.size()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    List(const std::vector<T>& items) : begin_(items.data()), size_(items.size()) {}
    List(const T* items, std::size_t size) : begin_(items), size_(size) {}
    template <std::size_t N>
    List(const T (&items)[N]) : begin_(items), size_(N) {}
    const T* begin() const { return begin_; }
    const T* end() const { return begin_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return begin_[i]; }

private:
    const T* begin_ = nullptr;
    std::size_t size_ = 0;
};

// Fails the import with SystemError: a list of a form's tables holds more than its room.
[[noreturn]] void beyond_capacity(const char* what);

// A short list kept in place, for the tables a form is written in: its items are copied in, and
// it takes no memory of its own. Reads as a List.
template <class T, std::size_t N>
class Few {
public:
    static constexpr std::size_t capacity = N;
    Few() = default;
    Few(std::initializer_list<T> items) : size_(items.size()) {
        if (items.size() > N) beyond_capacity("a form table's list is longer than its room");
        std::copy(items.begin(), items.end(), items_);
    }
    operator List<T>() const { return List<T>(items_, size_); }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

private:
    T items_[N];
    std::size_t size_ = 0;
};

// One cell: how to produce a value when the statement that holds it runs. A cell is a few
// words: what it is made of (a call's arguments, the names of wx.A.B or of flags, the texts of
// a list) lies in the store of the plan it is made for, by position, so cells copy freely.
// Literals and keyword-name tuples are made when the cell is (once, at import) and shared by
// equal ones, as a code object's constants are.
class Val {
public:
    static Val integer(long v);                         // 20, -1
    static Val real(double v);                          // 0.0
    static Val str(const char* utf8);                   // "100", untranslated; a literal
    static Val truth(bool b);                           // True or False
    static Val tr(const Text& t);                       // _("text")
    static Val wx(const Name& n);                       // wx.N
    static Val wx(List<const Name*> path);              // wx.A or wx.A.B, not called
    static Val make(const Name& cls, List<Val> args, List<Kw> kw = {});  // wx.CLS(...)
    static Val make(List<const Name*> path, List<Val> args, List<Kw> kw = {});
    static Val method(Val receiver, const Name& m, List<Val> args, List<Kw> kw = {});
    static Val call(Val callee, List<Val> args, List<Kw> kw = {});  // CALLEE(...)
    static Val flags(List<const Name*> names);          // wx.A | wx.B | ...
    static Val list(List<const Text*> texts);           // [_("a"), _("b"), ...]
    static constexpr std::size_t list_capacity = 8;     // the most items of a list
    static Val self();                                  // self
    static Val param(int i);                            // a parameter: 1 is parent or event
    static Val attr(const Name& n);                     // self.N
    static Val local(int i);                            // a local of the body

    // An empty place in a list kept in place (see Few); it is never a statement's part.
    Val() : kind_(Kind::truth) {}

    Ref eval(const Ctx& c) const;

private:
    enum class Kind : unsigned char { constant, truth, wx_attr, wx_path, call, method_call, translated, flags,
                                      list, self, param, self_attr, local };
    explicit Val(Kind k) : kind_(k) {}
    // A cell of `kind` whose parts are `items`, appended to `to` of the plan's store.
    template <class T>
    static Val listed(Kind kind, std::vector<T>& to, List<T> items);
    Kind kind_;
    int i_ = 0;
    // Its parts in the plan's store: a call's callee (or receiver), positional values and
    // keyword values; the names of wx_path and flags; the texts of list.
    std::uint32_t first_ = 0, count_ = 0;
    const Const* c_ = nullptr;
    PyObject* obj_ = nullptr;      // a literal, or a call's keyword names; owned by the pool
};

struct Kw {
    const Name* name;
    Val value;
};

// The parts of one plan's cells.
struct CellStore {
    std::vector<Val> vals;
    std::vector<const Name*> names;
    std::vector<const Text*> texts;
};

// While it lives, the cells made go to `store`: a plan is made inside one.
class Building {
public:
    explicit Building(CellStore& store);
    ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

private:
    CellStore* outer_;
};

// Fails the import with SystemError unless `i` is a slot of Ctx::locals.
void check_local_slot(int i);

// An integer literal, the commonest cell of a form.
inline Val num(long v) { return Val::integer(v); }

}  // namespace oxb
