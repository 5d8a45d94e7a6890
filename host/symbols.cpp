// Symbols, the common-symbols table and atoms.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "internal.h"

namespace {

std::mutex& symbol_mutex() {
  static std::mutex m;
  return m;
}

// Looked up by the name's characters, without a string made for the look-up.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using SymbolTable =
    std::unordered_map<std::string, std::unique_ptr<t_symbol>, NameHash, std::equal_to<>>;

// Symbols live as long as the process: plug-ins keep them across hosts.
SymbolTable& symbol_table() {
  static auto* table = new SymbolTable();
  return *table;
}

}  // namespace

namespace kiv::host::detail {

namespace {

t_symbol* intern_locked(std::string_view name) {
  std::lock_guard lock(symbol_mutex());
  auto& table = symbol_table();
  auto it = table.find(name);
  if (it != table.end()) return it->second.get();
  auto sym = std::make_unique<t_symbol>();
  auto [pos, inserted] = table.emplace(std::string(name), std::move(sym));
  pos->second->s_name = pos->first.c_str();
  pos->second->s_thing = nullptr;
  return pos->second.get();
}

struct Frequent {
  std::string_view name;
  t_symbol* symbol;
};

}  // namespace

t_symbol* intern(std::string_view name) {
  // The selectors of most messages, found without the table's lock.
  static const Frequent frequent[] = {{"list", intern_locked("list")},
                                      {"float", intern_locked("float")},
                                      {"int", intern_locked("int")},
                                      {"bang", intern_locked("bang")}};
  for (const Frequent& f : frequent)
    if (name == f.name) return f.symbol;
  return intern_locked(name);
}

}  // namespace kiv::host::detail

extern "C" {

namespace {

// The symbols a thread interned last, by the address of the name it gave:
// a hit still compares the characters, since another name may sit at that
// address now. Symbols are never freed, so a symbol once found stays valid;
// the plug-ins' names of every frame ("calculation_time") are so found
// without the table's lock.
struct SymbolCache {
  static constexpr std::size_t kSlots = 16;
  const char* names[kSlots] = {};
  t_symbol* symbols[kSlots] = {};
};
thread_local SymbolCache t_symbol_cache;

}  // namespace

t_symbol* gensym(const char* s) {
  if (!s) return kiv::host::detail::intern("");
  SymbolCache& cache = t_symbol_cache;
  const auto bits = reinterpret_cast<std::uintptr_t>(s);
  const std::size_t slot = ((bits >> 3) ^ (bits >> 9)) % SymbolCache::kSlots;
  if (cache.names[slot] == s && std::strcmp(cache.symbols[slot]->s_name, s) == 0)
    return cache.symbols[slot];
  t_symbol* symbol = kiv::host::detail::intern(s);
  cache.names[slot] = s;
  cache.symbols[slot] = symbol;
  return symbol;
}

t_symbol* gensym_tr(const char* s) { return gensym(s); }

// The table at the host's layout: every slot holds a symbol. The named
// slots hold their names, and so do the two others whose names are known
// ("acceptsdrag" and "action_rowcomponent"); the rest hold a symbol naming
// the slot, so that a read from a wrong slot shows as a wrong symbol.
t_common_symbols_table* common_symbols_gettable(void) {
  if (kiv::host::detail::recording_calls())
    kiv::host::detail::note_call({"common_symbols_gettable"});
  static t_common_symbols_table* table = [] {
    auto* t = new t_common_symbols_table();
    t->version = 1;
    auto** slots = reinterpret_cast<t_symbol**>(reinterpret_cast<char*>(t) + 8);
    for (int i = 0; i < COMMON_SYMBOLS_COUNT; ++i)
      slots[i] = gensym(("(common symbol " + std::to_string(i) + ")").c_str());
    slots[3] = gensym("acceptsdrag");
    slots[7] = gensym("action_rowcomponent");
    t->s_anything = gensym("anything");
    t->s_assist = gensym("assist");
    t->s_bang = gensym("bang");
    t->s_box = gensym("box");
    t->s_char = gensym("char");
    t->s_close = gensym("close");
    t->s_dblclick = gensym("dblclick");
    t->s_fileusage = gensym("fileusage");
    t->s_float = gensym("float");
    t->s_float64 = gensym("float64");
    t->s_free = gensym("free");
    t->s_get = gensym("get");
    t->s_gettype = gensym("gettype");
    t->s_int = gensym("int");
    t->s_list = gensym("list");
    t->s_long = gensym("long");
    t->s_nobox = gensym("nobox");
    t->s_nothing = gensym("nothing");
    t->s_object = gensym("object");
    t->s_open = gensym("open");
    t->s_set = gensym("set");
    t->s_setmethod = gensym("setmethod");
    t->s_signal = gensym("signal");
    t->s_symbol = gensym("symbol");
    return t;
  }();
  return table;
}

t_max_err atom_setfloat(t_atom* a, double b) {
  kiv::host::set_float(*a, b);
  return MAX_ERR_NONE;
}

t_max_err atom_setlong(t_atom* a, t_atom_long b) {
  a->a_type = A_LONG;
  a->a_w.w_long = b;
  return MAX_ERR_NONE;
}

t_max_err atom_setobj(t_atom* a, void* b) {
  a->a_type = A_OBJ;
  a->a_w.w_obj = static_cast<t_object*>(b);
  return MAX_ERR_NONE;
}

t_max_err atom_setsym(t_atom* a, t_symbol* b) {
  a->a_type = A_SYM;
  a->a_w.w_sym = b;
  return MAX_ERR_NONE;
}

// A symbol or object reads as 0.
double atom_getfloat(const t_atom* a) { return a ? kiv::host::float_of(*a) : 0.0; }

// A float is truncated toward zero and saturates at the 64-bit limits; a
// not-a-number reads as 0.
t_atom_long atom_getlong(const t_atom* a) {
  if (!a) return 0;
  if (a->a_type == A_LONG) return a->a_w.w_long;
  if (a->a_type == A_FLOAT) {
    const double v = a->a_w.w_float;
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<t_atom_long>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<t_atom_long>::min();
    return static_cast<t_atom_long>(v);
  }
  return 0;
}

}  // extern "C"
