#include "tools/output/plot.h"

#include <plplot.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "tools/failure.h"
#include "tools/output/onsets.h"
#include "tools/process.h"
#include "tools/text.h"

namespace kiv::tool::output {

namespace {

constexpr std::size_t kMaxColumns = 1000;
constexpr std::size_t kMaxRows = 480;
constexpr double kSpectrogramRange = 90.0;  // dB shown below the loudest cell
constexpr double kMelRange = 80.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// cmap0 slots.
enum Colour : PLINT {
  kWhite = 0,
  kBlack = 1,
  kPitch = 2,
  kRolloff = 3,
  kLine = 4,
  kGrey = 5,
  kCentroid = 6,
  kOnset = 7
};

// PLplot reports trouble through handlers: an abort is kept and reported
// after the picture; a fatal error ends the program, so the pending files
// go first.
std::string g_plot_error;
void on_plot_abort(PLCHAR_VECTOR message) {
  if (g_plot_error.empty() && message) g_plot_error = message;
}
int on_plot_exit(PLCHAR_VECTOR) {
  remove_pending_files();
  return kCantCreate;
}

// The stream PLplot writes the picture to: every write goes to the
// descriptor and the first failure is kept, for PLplot does not check them.
struct PictureSink {
  int fd;
  int error = 0;
  bool closed = false;
};

ssize_t sink_write(void* cookie, const char* data, std::size_t size) {
  auto* sink = static_cast<PictureSink*>(cookie);
  std::size_t done = 0;
  while (done < size && sink->error == 0) {
    const ssize_t n = ::write(sink->fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (sink->error != 0) {
    errno = sink->error;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

int sink_close(void* cookie) {
  static_cast<PictureSink*>(cookie)->closed = true;
  return 0;
}

struct SpectrogramMap {
  double u0, du;  // image column → seconds
  double bin_hz;  // frequency of one bin
  double group;   // bins per image row
};

// Image coordinates (column, row) of the spectrogram to (seconds, log10 Hz):
// row y starts at bin 1 − 0.5 + y·group.
void spectrogram_transform(PLFLT x, PLFLT y, PLFLT* tx, PLFLT* ty, PLPointer data) {
  const auto* m = static_cast<const SpectrogramMap*>(data);
  *tx = m->u0 + x * m->du;
  *ty = std::log10((0.5 + y * m->group) * m->bin_hz);
}

// Low and high ends of the values, leaving out the outermost percent.
std::pair<double, double> robust_range(const std::vector<double>& values) {
  std::vector<double> v;
  for (double x : values)
    if (std::isfinite(x)) v.push_back(x);
  if (v.empty()) return {0.0, 1.0};
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[static_cast<std::size_t>(q * (v.size() - 1))]; };
  double lo = at(0.01), hi = at(0.99);
  if (!(hi > lo)) {
    lo -= 0.5 + std::abs(lo) * 0.1;
    hi += 0.5 + std::abs(hi) * 0.1;
  }
  const double pad = (hi - lo) * 0.06;
  return {lo - pad, hi + pad};
}

// A round tick step that puts about three labels on a small panel.
double tick_step(double lo, double hi) {
  const double raw = (hi - lo) / 3.0;
  if (!(raw > 0.0) || !std::isfinite(raw)) return 0.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double r = raw / magnitude;
  return (r < 1.5 ? 1.0 : r < 3.0 ? 2.0 : r < 7.0 ? 5.0 : 10.0) * magnitude;
}

// Draws the runs of consecutive finite points as lines.
void draw_runs(const std::vector<double>& x, const std::vector<double>& y, double lo, double hi) {
  std::vector<PLFLT> rx, ry;
  auto flush = [&] {
    if (rx.size() == 1) plpoin(1, rx.data(), ry.data(), 1);
    if (rx.size() > 1) plline(static_cast<PLINT>(rx.size()), rx.data(), ry.data());
    rx.clear();
    ry.clear();
  };
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (std::isfinite(y[i])) {
      rx.push_back(x[i]);
      ry.push_back(std::clamp(y[i], lo, hi));
    } else {
      flush();
    }
  }
  flush();
}

std::vector<const PLFLT*> rows_of(const std::vector<double>& matrix, std::size_t nx,
                                  std::size_t ny) {
  std::vector<const PLFLT*> rows(nx);
  for (std::size_t i = 0; i < nx; ++i) rows[i] = matrix.data() + i * ny;
  return rows;
}

void set_colours() {
  // Background, axes, pitch, rolloff, curves, notes, centroid, onsets.
  plscol0(kWhite, 255, 255, 255);
  plscol0(kBlack, 0, 0, 0);
  plscol0(kPitch, 255, 60, 40);
  plscol0(kRolloff, 255, 255, 255);
  plscol0(kLine, 31, 90, 170);
  plscol0(kGrey, 110, 110, 110);
  plscol0(kCentroid, 0, 190, 225);
  plscol0(kOnset, 230, 60, 30);
  // A dark-to-light ramp (after viridis) for the heat maps.
  PLFLT pos[] = {0.0, 0.25, 0.5, 0.75, 1.0};
  PLFLT r[] = {68 / 255.0, 59 / 255.0, 33 / 255.0, 94 / 255.0, 253 / 255.0};
  PLFLT g[] = {1 / 255.0, 82 / 255.0, 145 / 255.0, 201 / 255.0, 231 / 255.0};
  PLFLT b[] = {84 / 255.0, 139 / 255.0, 140 / 255.0, 98 / 255.0, 37 / 255.0};
  plscmap1n(256);
  plscmap1l(1, 5, pos, r, g, b, nullptr);
}

void colour_bar(double zmin, double zmax, const char* label) {
  PLFLT width = 0.0, height = 0.0;
  PLINT label_opts[] = {PL_COLORBAR_LABEL_TOP};
  const char* labels[] = {label};
  const char* axis_opts[] = {"bcmtv"};
  PLFLT ticks[] = {0.0};
  PLINT sub_ticks[] = {0};
  PLINT n_values[] = {2};
  PLFLT range[] = {zmin, zmax};
  const PLFLT* values[] = {range};
  plcol0(kBlack);
  plcolorbar(&width, &height, PL_COLORBAR_IMAGE, PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.015,
             0.0, 0.018, 0.9, kWhite, kBlack, 1, 0.0, 0.0, 0, 0.0, 1, label_opts, labels, 1,
             axis_opts, ticks, sub_ticks, n_values, values);
}

// The onsets of the flux lane's columns: peaks over 30 ms each side that
// stand 5 % of the flux's range (its 1st to 99th percentile) and three
// times the scatter above the median of 100 ms each side, 50 ms apart at
// least (a column at the least for each).
std::vector<std::size_t> flux_onsets(const std::vector<double>& flux, double column_seconds) {
  const auto columns = [&](double seconds) {
    return static_cast<std::size_t>(std::max(1.0, std::round(seconds / column_seconds)));
  };
  return pick_onsets(flux, OnsetRule{columns(0.03), columns(0.1), 0.05, 3.0, columns(0.05)});
}

// A vertical tick across the panel at each onset.
void draw_onsets(const std::vector<double>& column_time, const std::vector<std::size_t>& onsets,
                 double lo, double hi) {
  plcol0(kOnset);
  plwidth(1.0);
  for (std::size_t c : onsets) {
    PLFLT x[] = {column_time[c], column_time[c]};
    PLFLT y[] = {lo, hi};
    plline(2, x, y);
  }
  plwidth(1.2);
  plcol0(kBlack);
}

void note_in_panel(const char* text) {
  plcol0(kGrey);
  plmtex("t", -2.5, 0.5, 0.5, text);
  plcol0(kBlack);
}

}  // namespace

void Plot::Series::add(std::size_t column, double v) {
  if (!std::isfinite(v)) return;
  sum[column] += v;
  max[column] = count[column] ? std::max(max[column], v) : v;
  ++count[column];
}

std::vector<double> Plot::Series::means() const {
  std::vector<double> m(sum.size(), kNaN);
  for (std::size_t i = 0; i < sum.size(); ++i)
    if (count[i]) m[i] = sum[i] / count[i];
  return m;
}

std::vector<double> Plot::Series::maxima() const {
  std::vector<double> m(max.size(), kNaN);
  for (std::size_t i = 0; i < max.size(); ++i)
    if (count[i]) m[i] = max[i];
  return m;
}

Plot::Plot(Geometry geometry, std::string title)
    : geometry_(geometry), title_(valid_utf8(title)) {  // the text libraries take UTF-8 only
  const std::int32_t bins = geometry.fft_size / 2;
  const std::int32_t usable = std::max(bins - 1, 1);  // bin 0 has no place on a log axis
  bin_group_ = static_cast<std::int32_t>((usable + kMaxRows - 1) / kMaxRows);
  rows_ = static_cast<std::size_t>((usable + bin_group_ - 1) / bin_group_);
  for (double w : host::make_window(geometry.window, geometry.fft_size)) window_power_ += w * w;
}

namespace {

// Column c of a table of `width` cells per column takes columns 2c and
// 2c + 1.
template <class T>
void fold_pairs(std::vector<T>& table, std::size_t width, std::size_t columns) {
  const std::size_t half = (columns + 1) / 2;
  for (std::size_t c = 0; c < half; ++c)
    for (std::size_t w = 0; w < width; ++w) {
      T v = table[2 * c * width + w];
      if (2 * c + 1 < columns) v += table[(2 * c + 1) * width + w];
      table[c * width + w] = v;
    }
  table.resize(half * width);
}

}  // namespace

void Plot::grow(std::size_t column) {
  if (column < columns_) return;
  columns_ = column + 1;
  power_.resize(columns_ * rows_, 0.0);
  power_count_.resize(columns_ * rows_, 0);
  mel_.resize(columns_ * mel_bands_, 0.0);
  mel_count_.resize(columns_ * mel_bands_, 0);
  for (Series* s :
       {&level_, &pitch_, &rolloff_, &centroid_, &flux_, &spread_, &skewness_, &kurtosis_})
    s->resize(columns_);
}

void Plot::Series::resize(std::size_t columns) {
  sum.resize(columns, 0.0);
  max.resize(columns, 0.0);
  count.resize(columns, 0);
}

void Plot::Series::fold(std::size_t columns) {
  // The larger of each pair, or the one that has a value.
  for (std::size_t c = 0; 2 * c < columns; ++c) {
    double m = max[2 * c];
    if (2 * c + 1 < columns && count[2 * c + 1])
      m = count[2 * c] ? std::max(m, max[2 * c + 1]) : max[2 * c + 1];
    max[c] = m;
  }
  max.resize((columns + 1) / 2);
  fold_pairs(sum, 1, columns);
  fold_pairs(count, 1, columns);
}

void Plot::fold() {
  fold_pairs(power_, rows_, columns_);
  fold_pairs(power_count_, rows_, columns_);
  fold_pairs(mel_, mel_bands_, columns_);
  fold_pairs(mel_count_, mel_bands_, columns_);
  for (Series* s :
       {&level_, &pitch_, &rolloff_, &centroid_, &flux_, &spread_, &skewness_, &kurtosis_})
    s->fold(columns_);
  columns_ = (columns_ + 1) / 2;
  span_ *= 2;
}

void Plot::add(const analysis::FrameView& view) {
  // The length of the sound is known only at its end: a column takes span_
  // frames, twice as many each time the columns run out.
  while (frames_ / span_ >= static_cast<std::int64_t>(kMaxColumns)) fold();
  const auto c = static_cast<std::size_t>(frames_ / span_);
  ++frames_;
  grow(c);
  const auto bins = static_cast<std::size_t>(geometry_.fft_size / 2);
  if (view.spectrum.size() == bins) {
    spectrum_seen_ = true;
    // The level: the window-weighted mean square of the frame's samples
    // from its power (Parseval, the bins above N/2 mirroring those below),
    // in dB against a full-scale sinusoid's mean square, 1/2.
    double sum = view.spectrum[0];
    for (std::size_t k = 1; k < bins; ++k) sum += 2.0 * view.spectrum[k];
    const double mean_square = sum / (geometry_.fft_size * window_power_);
    if (std::isfinite(mean_square) && mean_square > 0.0)
      level_.add(c, 10.0 * std::log10(2.0 * mean_square));
    for (std::size_t k = 1; k < bins; ++k) {
      const double p = view.spectrum[k];
      if (!std::isfinite(p)) continue;
      const std::size_t cell = c * rows_ + (k - 1) / static_cast<std::size_t>(bin_group_);
      power_[cell] += p;
      ++power_count_[cell];
    }
  }
  if (!view.mel.empty()) {
    if (mel_bands_ == 0) {
      mel_bands_ = view.mel.size();
      mel_.assign(columns_ * mel_bands_, 0.0);
      mel_count_.assign(columns_ * mel_bands_, 0);
    }
    if (view.mel.size() == mel_bands_)
      for (std::size_t b = 0; b < mel_bands_; ++b)
        if (std::isfinite(view.mel[b])) {
          mel_[c * mel_bands_ + b] += view.mel[b];
          ++mel_count_[c * mel_bands_ + b];
        }
  }
  // The pitch where the frame is voiced (everywhere kiv.fund gives one when
  // the objects were given and no voicing was made).
  if (view.pitch_hz && view.voiced.value_or(true)) pitch_.add(c, *view.pitch_hz);
  if (view.rolloff_hz) rolloff_.add(c, *view.rolloff_hz);
  if (view.centroid_hz) centroid_.add(c, *view.centroid_hz);
  if (view.flux) flux_.add(c, *view.flux);
  if (view.spread_hz2) spread_.add(c, std::sqrt(*view.spread_hz2));
  if (view.skewness) skewness_.add(c, *view.skewness);
  if (view.kurtosis) kurtosis_.add(c, *view.kurtosis);
}

// Where the columns, the times and the frequencies lie in the picture.
struct Plot::Axes {
  double u0, du;  // image column u covers frame positions u·span − 0.5 onwards
  double t_end, u_end;
  std::vector<double> column_time;  // the centre of each column
  double bin_hz, f_lo, f_hi;        // the spectrogram's log axis
  double x0 = 0.085, x1 = 0.87;     // the panels' left and right
};

Plot::Axes Plot::axes() const {
  const Geometry& g = geometry_;
  Axes a;
  // The last column may be short.
  a.u0 = (g.fft_size / 2 - g.hop_size / 2.0) / g.sample_rate;
  a.du = static_cast<double>(span_) * g.hop_size / g.sample_rate;
  a.t_end = a.u0 + static_cast<double>(frames_) * g.hop_size / g.sample_rate;
  a.u_end = a.u0 + a.du * static_cast<double>(columns_);
  a.column_time.resize(columns_);
  for (std::size_t c = 0; c < columns_; ++c) a.column_time[c] = a.u0 + (c + 0.5) * a.du;
  a.bin_hz = g.sample_rate / g.fft_size;
  a.f_lo = std::log10(0.5 * a.bin_hz);
  a.f_hi = std::log10(g.sample_rate / 2.0);
  return a;
}

namespace {

// Cells in dB (NaN: no value) over the range shown below the loudest,
// those without a value at its bottom. max is not finite when no cell has
// a finite value; the range then ends at 0 dB.
struct DbCells {
  std::vector<double> db;
  double min, max;
};

DbCells db_cells(std::vector<double> db, double range) {
  double max = -std::numeric_limits<double>::infinity();
  for (double v : db)
    if (!std::isnan(v)) max = std::max(max, v);
  const double min = (std::isfinite(max) ? max : 0.0) - range;
  for (double& v : db) v = std::isfinite(v) ? std::max(v, min) : min;
  return DbCells{std::move(db), min, max};
}

// Opens the picture's stream on the descriptor and starts PLplot on it.
std::FILE* begin_picture(PictureSink& sink, const std::string& format, const std::string& name) {
  g_plot_error.clear();
  plsabort(on_plot_abort);
  plsexit(on_plot_exit);
  std::FILE* stream =
      ::fopencookie(&sink, "w", cookie_io_functions_t{nullptr, sink_write, nullptr, sink_close});
  if (!stream) throw Failure(kCantCreate, name + ": cannot be created: " + std::strerror(errno));
  plsdev(format == "svg" ? "svgcairo" : "pngcairo");
  plsfile(stream);  // closed by plend
  plsetopt("geometry", "1400x1100");
  plscolbg(255, 255, 255);
  plinit();
  set_colours();
  pladv(0);
  plschr(0.0, 0.78);
  plwidth(1.2);
  return stream;
}

// Ends PLplot and the stream; throws when the picture could not be drawn
// or written.
void end_picture(PictureSink& sink, std::FILE* stream, const std::string& name) {
  plend();
  if (!sink.closed) std::fclose(stream);
  if (sink.error != 0)
    throw Failure(kIoError, "cannot write " + name + ": " + std::strerror(sink.error));
  if (!g_plot_error.empty())
    throw Failure(kCantCreate, name + ": the picture could not be drawn: " + g_plot_error);
}

std::vector<double> log_hz(const std::vector<double>& hz) {
  std::vector<double> y(hz.size(), kNaN);
  for (std::size_t i = 0; i < hz.size(); ++i)
    if (hz[i] > 0.0) y[i] = std::log10(hz[i]);
  return y;
}

}  // namespace

void Plot::render(const std::string& format, int fd, const std::string& name) const {
  if (columns_ == 0) throw Failure(kBadData, name + ": no frame to draw");
  const Axes a = axes();
  PictureSink sink{fd};
  std::FILE* const stream = begin_picture(sink, format, name);
  draw_spectrogram(a);
  const double top = draw_curves(a);
  draw_mel_bands(a, top);
  end_picture(sink, stream, name);
}

void Plot::draw_spectrogram(const Axes& a) const {
  // Power in dB against a full-scale sinusoid under the same window.
  const Geometry& g = geometry_;
  const auto window = host::make_window(g.window, g.fft_size);
  const double gain = std::accumulate(window.begin(), window.end(), 0.0) / g.fft_size;
  const double full_scale = std::pow(g.fft_size * gain / 2.0, 2.0);
  std::vector<double> db(columns_ * rows_, kNaN);
  for (std::size_t i = 0; i < db.size(); ++i)
    if (power_count_[i] && power_[i] > 0.0)
      db[i] = 10.0 * std::log10(power_[i] / power_count_[i] / full_scale);
  const DbCells cells = db_cells(std::move(db), kSpectrogramRange);
  const bool have_spectrum = std::isfinite(cells.max);

  // The spectrogram with the pitch, the rolloff frequency and the centroid.
  plvpor(a.x0, a.x1, 0.56, 0.93);
  plwind(0.0, a.t_end, a.f_lo, a.f_hi);
  if (have_spectrum) {
    const auto rows = rows_of(cells.db, columns_, rows_);
    SpectrogramMap map{a.u0, a.du, a.bin_hz, static_cast<double>(bin_group_)};
    plimagefr(rows.data(), static_cast<PLINT>(columns_), static_cast<PLINT>(rows_), 0.0,
              static_cast<double>(columns_), 0.0, static_cast<double>(rows_), cells.min, cells.max,
              cells.min, cells.max, spectrogram_transform, &map);
    colour_bar(cells.min, cells.max, "dB FS");
  } else {
    note_in_panel(!g.real_imag
                      ? "no spectrum: kiv.energy~ gives power for real/imaginary input only"
                  : spectrum_seen_ ? "no spectrum: every bin's power is 0 (digital silence)"
                                   : "no spectrum: kiv.energy~ is not among the objects");
  }
  plwidth(2.5);
  plcol0(have_spectrum ? kRolloff : kGrey);
  draw_runs(a.column_time, log_hz(rolloff_.means()), a.f_lo, a.f_hi);
  plwidth(2.0);
  plcol0(kCentroid);
  draw_runs(a.column_time, log_hz(centroid_.means()), a.f_lo, a.f_hi);
  plwidth(3.0);
  plcol0(kPitch);
  draw_runs(a.column_time, log_hz(pitch_.means()), a.f_lo, a.f_hi);
  plwidth(1.2);
  plcol0(kBlack);
  plbox("bcst", 0.0, 0, "bcnstlv", 0.0, 0);
  plmtex("l", 4.2, 0.5, 0.5, "frequency (Hz)");
  plschr(0.0, 0.9);
  plmtex("t", 2.4, 0.0, 0.0, title_.c_str());
  plschr(0.0, 0.78);
  plmtex("t", 0.8, 0.0, 0.0, "power of kiv.energy~");
  plcol0(kPitch);
  plmtex("t", 0.8, 0.44, 0.5, "red: voiced pitch of kiv.fund");
  plcol0(kCentroid);
  plmtex("t", 0.8, 0.72, 0.5, "blue: centroid");
  plcol0(kGrey);
  plmtex("t", 0.8, 1.0, 1.0, "white: rolloff");
  plcol0(kBlack);
}

double Plot::draw_curves(const Axes& a) const {
  // Descriptor curves on the same time axis.
  struct Panel {
    const char* label;
    const char* unit;
    std::vector<double> values;
    const char* empty = "not computed";  // said where no column has a value
    bool onsets = false;                 // marks the flux's onsets
  };
  const Panel panels[] = {
      {"level", "(dB FS)", level_.means(), spectrum_seen_ ? "silent" : "not computed"},
      {"flux", "", flux_.maxima(), "not computed",
       true},                                // each column's largest: a hit keeps its height
      {"√spread", "(Hz)", spread_.means()},  // the table's spread is in Hz²
      {"skewness", "", skewness_.means()},
      {"kurtosis", "", kurtosis_.means()},
  };
  double top = 0.535;
  const double height = 0.066, gap = 0.01;
  for (const Panel& p : panels) {
    plvpor(a.x0, a.x1, top - height, top);
    const auto [lo, hi] = robust_range(p.values);
    plwind(0.0, a.t_end, lo, hi);
    plcol0(kBlack);
    plschr(0.0, 0.65);
    plbox("bcst", 0.0, 0, "bcnstv", tick_step(lo, hi), 0);
    plschr(0.0, 0.78);
    plmtex("rv", 1.0, *p.unit ? 0.65 : 0.5, 0.0, p.label);
    if (*p.unit) plmtex("rv", 1.0, 0.25, 0.0, p.unit);
    bool any = false;
    for (double v : p.values) any = any || std::isfinite(v);
    if (p.onsets && any) {
      const auto onsets = flux_onsets(p.values, a.du);
      draw_onsets(a.column_time, onsets, lo, hi);
      const std::string note = std::to_string(onsets.size()) + " onsets";
      plcol0(kOnset);
      plmtex("rv", 1.0, 0.1, 0.0, note.c_str());
    }
    plcol0(kLine);
    draw_runs(a.column_time, p.values, lo, hi);
    if (!any) note_in_panel(p.empty);
    top -= height + gap;
  }
  return top;
}

void Plot::draw_mel_bands(const Axes& a, double top) const {
  // The mel bands as a heat map.
  plvpor(a.x0, a.x1, 0.065, top);
  if (mel_bands_ > 0) {
    std::vector<double> mel_db(columns_ * mel_bands_, kNaN);
    for (std::size_t i = 0; i < mel_db.size(); ++i)
      if (mel_count_[i] && mel_[i] > 0.0) mel_db[i] = 10.0 * std::log10(mel_[i] / mel_count_[i]);
    DbCells cells = db_cells(std::move(mel_db), kMelRange);
    if (!std::isfinite(cells.max)) cells.max = 0.0;
    plwind(0.0, a.t_end, 0.5, static_cast<double>(mel_bands_) + 0.5);
    const auto rows = rows_of(cells.db, columns_, mel_bands_);
    plimagefr(rows.data(), static_cast<PLINT>(columns_), static_cast<PLINT>(mel_bands_), a.u0,
              a.u_end, 0.5, static_cast<double>(mel_bands_) + 0.5, cells.min, cells.max, cells.min,
              cells.max, nullptr, nullptr);
    colour_bar(cells.min - cells.max, 0.0, "dB");
  } else {
    plwind(0.0, a.t_end, 0.5, 24.5);
    note_in_panel("no mel bands: kiv.mel~ is not in the set");
  }
  plcol0(kBlack);
  plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
  plmtex("l", 4.2, 0.5, 0.5, "mel band");
  plmtex("b", 2.6, 0.5, 0.5, "time (s)");
}

}  // namespace kiv::tool::output
