// The extension _core of the Python module kivdescriptors: the kiv
// program's analysis, frames, lists and class information, through the
// program's own library (bridge.h). kivdescriptors/__init__.py gives it its
// documented interface; this file only converts between Python and C++.
//
// The stand-in host is one per process: every call lets go of the GIL, then
// takes one lock for as long as its host lives, so that calls from several
// threads run one after another. A process forked while a call was running
// in another thread cannot use the module: that call's host, half made or
// half freed, is in the child without the thread that owned it.
//
// While it waits for the lock and between blocks of samples, a call takes
// the GIL now and then to let Python run its signal handlers: Ctrl-C stops
// it with KeyboardInterrupt, its outputs not made.
#include <pthread.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge.h"
#include "tools/failure.h"

namespace py = pybind11;
namespace kp = kiv::python;

namespace {

std::timed_mutex g_host_lock;
// The calls inside with_host, waiting for the lock or holding it; read by
// the child of a fork, where none of those threads is.
std::atomic<int> g_calls{0};
// Set in the child of a fork that happened while a call was running.
std::atomic<bool> g_forked_during_call{false};

void after_fork_in_child() {
  if (g_calls.load() != 0) g_forked_during_call.store(true);
}

// How often a call without the GIL takes it to let signal handlers run.
constexpr auto kSignalCheck = std::chrono::milliseconds(50);

// Lets Python run its signal handlers (in the main thread only); throws
// Interrupted, the handler's exception set, when one raised. Called
// without the GIL.
void check_signals() {
  py::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() != 0) throw kp::Interrupted{};
}

// Called with the GIL.
bool in_main_thread() {
  const py::object main = py::module_::import("threading").attr("main_thread")();
  return main.attr("ident").cast<unsigned long>() == PyThread_get_thread_ident();
}

struct CallCount {
  CallCount() { ++g_calls; }
  ~CallCount() { --g_calls; }
};

// Runs f without the GIL, holding the host's lock.
template <class F>
auto with_host(F&& f) {
  if (g_forked_during_call.load())
    throw std::runtime_error(
        "kivdescriptors cannot be used in this process: it was forked while another thread "
        "was in a call of the module; start processes with the \"spawn\" or \"forkserver\" "
        "method of multiprocessing, or fork when no call is running");
  const bool main = in_main_thread();
  try {
    py::gil_scoped_release release;
    const CallCount counted;
    std::unique_lock lock(g_host_lock, std::defer_lock);
    while (!lock.try_lock_for(kSignalCheck))
      if (main) check_signals();
    return f();
  } catch (const kp::Interrupted&) {
    throw py::error_already_set();
  }
}

// Text from the program: names of files need not be UTF-8; their bytes
// come back as Python's file names hold them.
py::str text_of(const std::string& s) {
  PyObject* o =
      PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "surrogateescape");
  if (!o) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(o);
}

py::list texts_of(const std::vector<std::string>& lines) {
  py::list out;
  for (const auto& l : lines) out.append(text_of(l));
  return out;
}

// The settings as the Python layer passes them: a dict with fft,
// pitch_fft, overlap, window, input, channel, objects ([(box, [messages])]), spectrum,
// package and, when given, threads.
kp::Settings settings_of(const py::dict& s) {
  // Every key except threads must be present, as a missing one raises an exception. None is
  // accepted for channel and threads, and leaves the option unset.
  kp::Settings out;
  out.fft = s["fft"].cast<std::int32_t>();
  out.pitch_fft = s["pitch_fft"].cast<std::int32_t>();
  out.overlap = s["overlap"].cast<std::int32_t>();
  out.window = s["window"].cast<std::string>();
  out.input = s["input"].cast<std::string>();
  if (!s["channel"].is_none()) out.channel = s["channel"].cast<int>();
  out.objects = s["objects"].cast<decltype(out.objects)>();
  out.spectrum = s["spectrum"].cast<bool>();
  out.package = s["package"].cast<std::string>();
  if (s.contains("threads") && !s["threads"].is_none()) out.threads = s["threads"].cast<int>();
  return out;
}

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Without a base object the array constructor copies the data, so the result may outlive v.
py::array_t<double> array_of(const std::vector<double>& v) {
  return py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data());
}

py::dict analyze(const std::optional<std::string>& path, const py::object& samples,
                 double sample_rate, const py::dict& settings,
                 const std::optional<std::string>& output, const std::string& format, bool force,
                 bool collect) {
  kp::AnalyzeRequest request;
  request.path = path;
  if (!samples.is_none()) {
    const auto array = samples.cast<DoubleArray>();
    if (array.ndim() == 2) request.channels = static_cast<int>(array.shape(1));
    request.samples.emplace(array.data(), array.data() + array.size());
  }
  request.sample_rate = sample_rate;
  request.settings = settings_of(settings);
  request.output = output;
  request.format = format;
  request.force = force;
  request.collect = collect;
  // Python runs signal handlers in its main thread only: a call in another
  // thread need not take the GIL for them.
  auto last = std::chrono::steady_clock::now();
  if (in_main_thread())
    request.between_blocks = [&last] {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < kSignalCheck) return;
      last = now;
      check_signals();
    };

  kp::AnalyzeReply reply = with_host([&] { return kp::analyze(std::move(request)); });

  py::dict result;
  result["columns"] = reply.columns;
  result["metadata"] = text_of(reply.metadata_json);
  result["frames"] = reply.frames;
  result["remarks"] = texts_of(reply.remarks);
  if (collect) {
    const std::size_t width = reply.table.columns(), frames = reply.table.frames();
    if (width != reply.columns.size() || static_cast<std::int64_t>(frames) != reply.frames)
      throw std::runtime_error("the analysis gave " + std::to_string(frames) + " rows of " +
                               std::to_string(width) + " columns where " +
                               std::to_string(reply.frames) + " of " +
                               std::to_string(reply.columns.size()) + " were due");
    // The array takes the block over: the table is not copied.
    double* cells = reply.table.release();
    py::capsule owner(cells, [](void* p) { std::free(p); });
    result["table"] = py::array_t<double>(
        {static_cast<py::ssize_t>(width), static_cast<py::ssize_t>(frames)}, cells, owner);
  }
  return result;
}

std::vector<std::string> check(const py::dict& settings) {
  // Reading the dict needs the GIL, so it is done before with_host lets go of it.
  const kp::Settings s = settings_of(settings);
  return with_host([&] { return kp::check(s); });
}

// The kind decides which field is read; the other two hold only their defaults.
py::object atom_value(const kp::Atom& a) {
  switch (a.kind) {
    case kp::Atom::Kind::kLong:
      return py::int_(a.l);
    case kp::Atom::Kind::kFloat:
      return py::float_(a.f);
    default:
      return py::str(a.s);
  }
}

// Each message becomes a tuple (outlet, selector, atoms), in the order sent.
py::list messages_of(const std::vector<kp::Sent>& sent) {
  py::list out;
  for (const kp::Sent& m : sent) {
    py::list atoms;
    for (const kp::Atom& a : m.atoms) atoms.append(atom_value(a));
    out.append(py::make_tuple(m.outlet, m.selector, atoms));
  }
  return out;
}

// (notes, console lines of the set-up, [(signals, messages, console lines)]
// per frame)
py::tuple frames(const std::string& box, const std::vector<DoubleArray>& spectra,
                 double sample_rate, std::int32_t fft_size, std::optional<std::int32_t> hop,
                 const std::vector<std::string>& messages, const std::string& input,
                 const std::string& package) {
  std::vector<std::vector<double>> rows;
  for (const auto& a : spectra) rows.emplace_back(a.data(), a.data() + a.size());
  const kp::FramesReply reply = with_host(
      [&] { return kp::frames(box, rows, sample_rate, fft_size, hop, messages, input, package); });
  py::list out;
  for (const auto& f : reply.frames) {
    py::list signals;
    for (const auto& v : f.signals) signals.append(array_of(v));
    out.append(py::make_tuple(signals, messages_of(f.messages), texts_of(f.console)));
  }
  return py::make_tuple(texts_of(reply.notes), texts_of(reply.console), out);
}

// An atom from a string (a symbol), an integer (with ints, an integer
// atom) or a real number (a float atom): TypeError for anything else,
// ValueError for a number no atom can hold or a string that is not Unicode.
kp::Atom atom_from_python(const py::handle& h, bool ints, std::size_t list, std::size_t item) {
  const auto where = [&] {
    return "list " + std::to_string(list) + ", atom " + std::to_string(item) + ": ";
  };
  // The value as the message shows it, cut short.
  const auto shown = [&] {
    std::string r = py::repr(h).cast<std::string>();
    return r.size() > 40 ? r.substr(0, 32) + "... (" + std::to_string(r.size()) + " characters)"
                         : r;
  };
  kp::Atom a;
  if (py::isinstance<py::str>(h)) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(h.ptr(), &size);
    if (!utf8) {
      PyErr_Clear();
      throw py::value_error(where() + "a string that is not valid Unicode (a lone surrogate)");
    }
    a.kind = kp::Atom::Kind::kSymbol;
    a.s.assign(utf8, static_cast<std::size_t>(size));
  } else if (ints && !py::isinstance<py::bool_>(h) && PyIndex_Check(h.ptr())) {
    // Python's and NumPy's integers alike.
    const py::object number = py::reinterpret_steal<py::object>(PyNumber_Index(h.ptr()));
    if (!number) throw py::error_already_set();
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow != 0)
      throw py::value_error(where() + shown() + " is beyond the 64-bit range of an integer atom");
    if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
    a.kind = kp::Atom::Kind::kLong;
    a.l = value;
  } else {
    const bool real =
        PyFloat_Check(h.ptr()) || PyLong_Check(h.ptr()) ||
        (Py_TYPE(h.ptr())->tp_as_number &&
         (Py_TYPE(h.ptr())->tp_as_number->nb_float || Py_TYPE(h.ptr())->tp_as_number->nb_index));
    if (!real || PyComplex_Check(h.ptr()))
      throw py::type_error(where() + "an atom is a number or a string, not " +
                           std::string(Py_TYPE(h.ptr())->tp_name));
    a.f = PyFloat_AsDouble(h.ptr());
    if (a.f == -1.0 && PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
      PyErr_Clear();
      throw py::value_error(where() + shown() + " is beyond the range of a float atom");
    }
  }
  return a;
}

// (notes, [(messages, console lines)] per list)
py::tuple send(const std::string& box, const py::iterable& lists,
               const std::vector<std::string>& messages, bool ints, const std::string& package) {
  std::vector<std::vector<kp::Atom>> values;
  for (const py::handle list : lists) {
    if (py::isinstance<py::str>(list) || py::isinstance<py::bytes>(list))
      throw py::type_error("each list must be a sequence of atoms, not a string");
    std::vector<kp::Atom> atoms;
    for (const py::handle a : py::iter(list))
      atoms.push_back(atom_from_python(a, ints, values.size(), atoms.size()));
    values.push_back(std::move(atoms));
  }
  const kp::SendReply reply =
      with_host([&] { return kp::send(box, values, messages, ints, package); });
  py::list out;
  for (const auto& answer : reply.answers)
    out.append(py::make_tuple(messages_of(answer.messages), texts_of(answer.console)));
  return py::make_tuple(texts_of(reply.notes), out);
}

// Each entry is a tuple (name, kind, summary, built), where kind is "signal" or "message".
py::list classes(const std::string& package) {
  py::list out;
  for (const auto& c : kp::classes(package))
    out.append(py::make_tuple(c.name, c.kind, c.summary, c.built));
  return out;
}

std::string info(const std::string& name, const std::string& package) {
  return with_host([&] { return kp::info(name, package); });
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() =
      "The kiv program's library for kivdescriptors: use the functions of the package "
      "kivdescriptors, which document what they take and give.";

  m.attr("__version__") = KIV_VERSION;
  kp::use_module_files();
  pthread_atfork(nullptr, nullptr, after_fork_in_child);

  // The program's failures become Python exceptions of their kind, with the
  // message kiv prints.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const kiv::tool::Failure& f) {
      PyObject* type = PyExc_OSError;
      switch (f.code()) {
        case kiv::tool::kNoInput:
          type = PyExc_FileNotFoundError;
          break;
        case kiv::tool::kUsage:
        case kiv::tool::kBadData:
          type = PyExc_ValueError;
          break;
        default:
          break;
      }
      // A file name in the message need not be UTF-8.
      const std::string what = f.what();
      PyObject* message = PyUnicode_DecodeUTF8(what.data(), static_cast<Py_ssize_t>(what.size()),
                                               "surrogateescape");
      if (message) {
        PyErr_SetObject(type, message);
        Py_DECREF(message);
      }
    }
  });

  m.def("analyze", &analyze, py::arg("path"), py::arg("samples"), py::arg("sample_rate"),
        py::arg("settings"), py::arg("output"), py::arg("format"), py::arg("force"),
        py::arg("collect"));
  m.def("check", &check, py::arg("settings"));
  m.def("frames", &frames, py::arg("box"), py::arg("spectra"), py::arg("sample_rate"),
        py::arg("fft"), py::arg("hop"), py::arg("messages"), py::arg("input"), py::arg("package"));
  m.def("send", &send, py::arg("box"), py::arg("lists"), py::arg("messages"), py::arg("ints"),
        py::arg("package"));
  m.def("classes", &classes, py::arg("package"));
  m.def("info", &info, py::arg("name"), py::arg("package"));
  m.def("sound_files", &kp::sound_files, py::arg("folder"), py::arg("recursive"));
}
