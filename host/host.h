// The stand-in host: loads the collection's plug-in files from a package
// folder and drives them as the host does. Programs and tests embed it
// through this API: create objects from box text, connect them, build a
// DSP chain inside or outside a spectral container, run frames, run the
// scheduler, send messages, read attributes and assist texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "max_api.h"

namespace kiv::host {

// The plug-in file suffix of this platform.
#if defined(_WIN32)
inline constexpr const char* kPluginSuffix = ".mxe64";
#else
inline constexpr const char* kPluginSuffix = ".so";
#endif

// The most atoms one message may carry.
inline constexpr std::size_t kMaxMessageAtoms = 32767;

struct ConsoleLine {
  enum class Kind { kPost, kWarning, kError };
  Kind kind;
  std::string source;  // class name of the object that posted, or "kiv"
  std::string text;
};

// "source: error: text", as the host echoes a console line on stderr.
std::string console_text(const ConsoleLine& line);

// A message an object sent through one of its outlets, as a sink sees it
// while the object sends it: the selector's name and the atoms stay the
// sender's, valid until the sink returns.
struct MessageView {
  int outlet = 0;  // 0 = leftmost
  std::string_view selector;
  std::span<const t_atom> atoms;
};

// A message kept: what a sink copies from the view when it keeps one.
struct Message {
  int outlet = 0;  // 0 = leftmost
  std::string selector;
  std::vector<t_atom> atoms;

  Message() = default;
  explicit Message(const MessageView& m)
      : outlet(m.outlet), selector(m.selector), atoms(m.atoms.begin(), m.atoms.end()) {}
};

using Sink = std::function<void(t_object* from, const MessageView& message)>;

// A plug-in changed a field of its header that belongs to the host, or
// wrote past the host's assist text buffer (the field kAssistBuffer).
struct HeaderFault {
  std::string class_name;
  std::string field;  // "o_messlist", "o_magic", "o_inlet", "o_outlet", "z_in", ...
  std::string call;   // the call after which it was found: "new", "dsp64", "list", ...
};
inline constexpr const char* kAssistBuffer = "assist buffer";
using HeaderFaultHandler = std::function<void(const HeaderFault& fault)>;

// "kiv.x~: the host's header field z_disabled changed in dsp64".
std::string header_fault_text(const HeaderFault& fault);

struct AttributeInfo {
  std::string name;
  std::string type;  // "long", "float64", "char", "atom_long", "object"
  bool is_array = false;
  int max_count = 1;  // elements of an array attribute
  std::optional<double> clip_min, clip_max;
  bool custom_setter = false;
  // Attribute-attributes in the order declared: "label", "style",
  // "enumvals", "default", "invisible", ...
  std::vector<std::pair<std::string, std::string>> properties;
  std::optional<std::string> property(std::string_view key) const;
};

struct ClassInfo {
  std::string name;
  bool signal = false;
  std::vector<std::string> methods;
  std::vector<AttributeInfo> attributes;
};

// Atom helpers.
t_atom make_long(t_atom_long v);
t_atom make_float(double v);
t_atom make_symbol(std::string_view s);
// Parses message text: integers become long atoms, other numbers float
// atoms, anything else a symbol.
std::vector<t_atom> parse_atoms(std::string_view text);
std::string atom_text(const t_atom& a);
// What atom_getfloat returns, read in place: a float's value, an integer
// converted to double, 0 for a symbol or an object. The atom's layout is
// pinned in max_api.h.
inline double float_of(const t_atom& a) {
  if (a.a_type == A_FLOAT) return a.a_w.w_float;
  if (a.a_type == A_LONG) return static_cast<double>(a.a_w.w_long);
  return 0.0;
}
// What atom_setfloat writes: a float atom carrying v.
inline void set_float(t_atom& a, double v) {
  a.a_type = A_FLOAT;
  a.a_w.w_float = v;
}

// The spectral container pfft~: its public record carries the FFT size and
// the hop size. While an object is created inside it (the boxes of its
// patcher are made), it is bound to "__pfft~__"; while the chain inside it
// is built the symbol holds what Host::set_container_binding says.
class Container {
 public:
  Container(std::int32_t fft_size, std::int32_t hop_size);
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  t_object* object() const { return object_; }

 private:
  t_object* object_ = nullptr;
};

// A DSP chain of signal objects, inside a container or outside any. Each
// object gets its own input vectors (the program fills those of the
// connected inlets) and output vectors.
//
// Frames may run on another thread than the one that built the chain, as
// the host runs perform routines on its audio thread and clocks on its
// scheduler: a thread that ticks the chain owns it while it does; building
// (add, input, share_input, start, stop) happens while no frame runs.
class DspChain {
 public:
  // Inside a container, vectors hold up to its FFT size; outside one, up to
  // vector_size values.
  DspChain(double sample_rate, const Container* container, std::int32_t vector_size = 64);
  ~DspChain();
  DspChain(const DspChain&) = delete;
  DspChain& operator=(const DspChain&) = delete;

  // Adds an object with the given signal inlets connected (inlet 0 first);
  // returns its index in the chain.
  int add(t_object* object, std::vector<bool> connected);
  // Audio on: builds the chain, calling every object's dsp64.
  void start();
  // Audio off.
  void stop();

  std::int32_t capacity() const;
  // The vector an inlet reads, unless it shares one of the caller's. An
  // unconnected inlet still reads zeros: what the caller writes into its
  // vector is cleared before every frame.
  std::span<double> input(int index, int inlet);
  // Makes an inlet read the caller's vector in place of its own, as objects
  // fed by one signal share its vector: it must hold the n values of every
  // frame run and outlive the chain's use of it. Objects never write their
  // inlets.
  void share_input(int index, int inlet, const double* values);
  std::span<const double> output(int index, int outlet);
  int signal_inlets(int index) const;
  int signal_outlets(int index) const;
  // True if the object's dsp64 added a routine at the last start.
  bool has_routine(int index) const;

  // Runs one signal vector (one spectral frame inside a container) of n
  // values through every routine, in the order the objects were added.
  // A frame longer than the vectors is refused with a console error.
  bool tick(std::int32_t n);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A queue of clocks of its own beside the scheduler's: the clocks of the
// objects given to it (Host::set_clock_lane) wait in it when armed, and run
// only when the program runs the lane (Host::run_clocks(lane)), on the
// thread of its choice, in the order they were armed. The frames of a
// container on a thread of its own can so have their objects' lists sent
// frame by frame on that thread, each after its frame.
class ClockLane {
 public:
  ClockLane();
  // Clocks still armed in it are disarmed; the objects given to it go back
  // to the scheduler.
  ~ClockLane();
  ClockLane(const ClockLane&) = delete;
  ClockLane& operator=(const ClockLane&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// What "__pfft~__" holds while a chain inside a container is built. The
// host documents the binding only while the boxes of a container's patcher
// are created; during a DSP build it may hold nothing or another
// container. Objects must give the same results in all three.
enum class ContainerBinding {
  kAtCreation,           // nothing during a DSP build (the default)
  kDuringDspBuild,       // the chain's own container as well
  kOtherDuringDspBuild,  // another container, of twice the FFT size
};

class Host {
 public:
  // Loads every extension in package/extensions. Externals are loaded from
  // package/externals by class name on first use. One host at a time.
  // echo: whether console lines are also written to stderr from the start
  // (the loading of the extensions included); see set_echo.
  explicit Host(std::filesystem::path package, bool echo = true);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const std::filesystem::path& package() const;

  // Creates an object from box text such as "kiv.flux~ @frame 2"; inside a
  // container when one is given. Null, with a console error, on failure.
  t_object* create(std::string_view box_text, const Container* inside = nullptr);
  void destroy(t_object* object);
  std::string class_name(const t_object* object) const;

  // Loads the plug-in of a class if needed; false with a console error if
  // it cannot be loaded.
  bool load(std::string_view class_name);
  std::optional<ClassInfo> class_info(std::string_view class_name);

  // Messages into an object's left inlet, or into another of a signal
  // object's inlets, through the proxy there: the proxy writes the inlet
  // number into the header's z_in first. A list longer than the host's
  // limit, or an inlet the object has not, is refused with a console error.
  bool send(t_object* object, std::string_view selector, std::span<const t_atom> atoms,
            int inlet = 0);
  // "freq 100 400" or "1 2 3" (a list).
  bool send_text(t_object* object, std::string_view text, int inlet = 0);

  // Message outlets: to another object's inlet, or to a sink.
  void connect(t_object* from, int outlet, t_object* to);
  void set_sink(t_object* from, Sink sink);

  std::vector<t_atom> get_attribute(t_object* object, std::string_view name);
  bool set_attribute(t_object* object, std::string_view name, std::span<const t_atom> atoms);

  std::string assist(t_object* object, bool inlet, int index);
  void dblclick(t_object* object);
  int outlet_count(const t_object* object) const;
  // The inlets a patch shows on the object's box: its signal inlets, or the
  // one inlet of an object that has none.
  int inlet_count(const t_object* object) const;
  // True for an outlet made with the type "signal".
  bool outlet_is_signal(const t_object* object, int outlet) const;

  // The scheduler. Deterministic mode: the program runs pending clocks when
  // it chooses. Threaded mode: a scheduler thread runs them as they come.
  void run_clocks();
  // Gives the clocks of an object to a lane (null: back to the scheduler),
  // before any of them is armed.
  void set_clock_lane(t_object* object, ClockLane* lane);
  // Runs the clocks of the lane armed before the call, one at a time, in
  // the order they were armed. The clocks of one lane never run at once;
  // the scheduler's, or another lane's, may run meanwhile on another
  // thread (a lane is for objects whose routines share nothing with
  // theirs, as the containers kiv analyze runs on threads of their own).
  void run_clocks(ClockLane& lane);
  void start_scheduler_thread();
  void stop_scheduler_thread();

  // The console: every post, warning and error, also echoed to stderr.
  std::vector<ConsoleLine> console() const;
  void clear_console();
  // The lines so far, leaving the console empty (one step: a line posted
  // meanwhile by the scheduler is either returned or kept).
  std::vector<ConsoleLine> take_console();
  void set_echo(bool echo);

  // The header guard. After every call into a plug-in (new, free, methods,
  // attribute setters and getters, dsp64, perform and clock routines) the
  // host checks that the instance left the fields of its header that belong
  // to the host as the host set them: the object header's four fields, and
  // a signal object's z_in, z_proxy, z_disabled and z_count (z_misc is the
  // object's). The same guard follows the assist text buffer of
  // ASSIST_STRING_MAXSIZE bytes: a text that does not end inside it is a
  // fault. By default a fault is fatal: the host writes it to stderr and
  // aborts, which fails whatever test or run shows it. With a handler the
  // host hands it each fault instead, puts the field back (cuts the text)
  // and goes on.
  void on_header_fault(HeaderFaultHandler handler);

  // What "__pfft~__" holds while a chain inside a container is built (for
  // tests); a chain outside any container is built with nothing bound.
  void set_container_binding(ContainerBinding binding);

  // Accounting and fault injection for tests.
  std::size_t live_objects() const;
  std::size_t live_blocks() const;
  // Makes the k-th sysmem_newptr from now (k = 1: the next one) fail; 0
  // disarms it.
  void fail_allocation(int k);
  // True while an armed failure has not happened yet.
  bool allocation_failure_pending() const;
  // Strict memory blocks (the default, for tests): new blocks are filled with
  // 0xFF bytes. Without it (a program) blocks are left as they come. Freed
  // blocks go back to the system at once either way: keeping a few for the
  // next allocations of their size bought no measurable time in a whole
  // kiv analyze run.
  void set_strict_blocks(bool strict);
  // The call record, for tests of the order in which a class's main, new
  // and free call the host: while it is on, every call of the host's
  // operations that set up, make and free classes, objects, attributes,
  // outlets, clocks, locks and blocks is noted as a line, its name and the
  // arguments that say what it does ("class_addmethod dsp64 9",
  // "attr_addfilter_clip 1 16 1 1"), the host's own calls of them included.
  // Operations of frames and messages (atoms, lists, clocks armed, locks
  // taken, symbols) are not noted.
  void record_calls(bool on);
  std::vector<std::string> take_calls();
};

}  // namespace kiv::host
