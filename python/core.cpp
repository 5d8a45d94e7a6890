// The extension _core of the Python module kivdescriptors: the kiv
// program's analysis, frames, lists and class information, through the
// program's own library (bridge.h). kivdescriptors/__init__.py gives it its
// documented interface; this file only converts between Python and C++.
//
// The stand-in host is one per process: every call lets go of the GIL, then
// takes one lock for as long as its host lives, so that calls from several
// threads run one after another.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge.h"
#include "tools/failure.h"

namespace py = pybind11;
namespace kp = kiv::python;

namespace {

std::mutex g_host_lock;

// Runs f without the GIL, holding the host's lock.
template <class F>
auto with_host(F&& f) {
  py::gil_scoped_release release;
  std::lock_guard lock(g_host_lock);
  return f();
}

// The settings as the Python layer passes them: a dict with fft,
// pitch_fft, overlap, window, input, channel, objects ([(box, [messages])]), spectrum,
// package and, when given, threads.
kp::Settings settings_of(const py::dict& s) {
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

  const kp::AnalyzeReply reply = with_host([&] { return kp::analyze(std::move(request)); });

  py::dict result;
  result["columns"] = reply.columns;
  result["metadata"] = reply.metadata_json;
  result["frames"] = reply.frames;
  result["remarks"] = reply.remarks;
  if (collect) {
    const auto width = static_cast<py::ssize_t>(reply.columns.size());
    const auto frames = static_cast<py::ssize_t>(reply.frames);
    py::array_t<double> table({width, frames});
    auto cells = table.mutable_unchecked<2>();
    for (py::ssize_t c = 0; c < width; ++c) {
      const auto& column = reply.table[static_cast<std::size_t>(c)];
      if (static_cast<py::ssize_t>(column.size()) != frames)
        throw std::runtime_error("the analysis gave " + std::to_string(column.size()) +
                                 " rows where " + std::to_string(frames) + " were due");
      for (py::ssize_t r = 0; r < frames; ++r) cells(c, r) = column[static_cast<std::size_t>(r)];
    }
    result["table"] = table;
  }
  return result;
}

std::vector<std::string> check(const py::dict& settings) {
  const kp::Settings s = settings_of(settings);
  return with_host([&] { return kp::check(s); });
}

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
    out.append(py::make_tuple(signals, messages_of(f.messages), f.console));
  }
  return py::make_tuple(reply.notes, reply.console, out);
}

kp::Atom atom_from_python(const py::handle& h, bool ints) {
  kp::Atom a;
  if (py::isinstance<py::str>(h)) {
    a.kind = kp::Atom::Kind::kSymbol;
    a.s = h.cast<std::string>();
  } else if (ints && !py::isinstance<py::bool_>(h) && PyIndex_Check(h.ptr())) {
    // Python's and NumPy's integers alike.
    a.kind = kp::Atom::Kind::kLong;
    a.l = h.cast<long long>();
  } else {
    a.f = h.cast<double>();
  }
  return a;
}

// (notes, [(messages, console lines)] per list)
py::tuple send(const std::string& box, const py::iterable& lists,
               const std::vector<std::string>& messages, bool ints, const std::string& package) {
  std::vector<std::vector<kp::Atom>> values;
  for (const py::handle list : lists) {
    if (py::isinstance<py::str>(list))
      throw py::type_error("each list must be a sequence of atoms, not a string");
    std::vector<kp::Atom> atoms;
    for (const py::handle a : py::iter(list)) atoms.push_back(atom_from_python(a, ints));
    values.push_back(std::move(atoms));
  }
  const kp::SendReply reply =
      with_host([&] { return kp::send(box, values, messages, ints, package); });
  py::list out;
  for (const auto& answer : reply.answers)
    out.append(py::make_tuple(messages_of(answer.messages), answer.console));
  return py::make_tuple(reply.notes, out);
}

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

  // The program's failures become Python exceptions of their kind, with the
  // message kiv prints.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const kiv::tool::Failure& f) {
      switch (f.code()) {
        case kiv::tool::kNoInput:
          PyErr_SetString(PyExc_FileNotFoundError, f.what());
          break;
        case kiv::tool::kUsage:
        case kiv::tool::kBadData:
          PyErr_SetString(PyExc_ValueError, f.what());
          break;
        default:
          PyErr_SetString(PyExc_OSError, f.what());
          break;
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
