// kiv.ampstats~: minimum, mean, maximum and sum of every frame on four
// signal outlets. Inside a pfft~ the frame is a spectrum (amplitudes, or real
// and imaginary parts taken as magnitudes); outside one it is a plain signal
// vector on a single inlet.
#include "frame/signal_object.h"
#include "spectral/ampstats/ampstats_declaration.h"
#include "spectral/ampstats/ampstats_kernel.h"
#include "spectral/ampstats/ampstats_record.h"

namespace kiv::spectral::ampstats {
namespace {

KIV_VECTOR_CLONES void write_stats(double** outs, t_int32 n, const FrameStats& s) {
  frame::fill(outs[0], n, s.minimum);
  frame::fill(outs[1], n, s.mean);
  frame::fill(outs[2], n, s.maximum);
  frame::fill(outs[3], n, s.sum);
}

void ampstats_amp_perform64(t_ampstats*, t_object*, double** ins, t_clong, double** outs, t_clong,
                            t_clong n, t_clong, void*) {
  if (n <= 0) return;
  write_stats(outs, n, amplitude_stats(ins[0], n));
}

void ampstats_reim_perform64(t_ampstats*, t_object*, double** ins, t_clong, double** outs, t_clong,
                             t_clong n, t_clong, void*) {
  if (n <= 0) return;
  write_stats(outs, n, magnitude_stats(ins[0], ins[1], n));
}

// The one class whose inlets follow the container found at creation (two
// inlets inside one, one outside), and which works outside a container on
// plain signal vectors.
struct Ampstats : frame::SignalObject<Ampstats, t_ampstats> {
  static constexpr const char* kClassName = ampstats::kClassName;
  static constexpr bool kBoxArguments = false;
  // Outlets are created right to left: sum, maximum, mean, minimum.
  static constexpr int kSignalOutlets = 4;
  static constexpr bool kZeroRoutine = false;
  static constexpr bool kInletsFromContainer = true;

  static t_perfroutine64 routine(t_ampstats*, t_int32 mode) {
    return mode == frame::kRealImag ? frame::as_perform(ampstats_reim_perform64)
                                    : frame::as_perform(ampstats_amp_perform64);
  }

  static void assist_inlet(const t_ampstats* x, t_clong index, char* s) {
    const char* text = nullptr;
    if (x->input_mode == frame::kRealImag) {
      if (index == 0) text = "(signal) Real / X Input";
      if (index == 1) text = "(signal) Imaginary / Y Input";
    } else if (x->input_mode == frame::kAmplitude) {
      if (index == 0) text = "(signal) Signal Input";
      if (index == 1)
        text = x->in_pfft ? "Nothing Expected Here, Unless You Want to Provide Imaginary Input"
                          : "Nothing Expected Here.";
    }
    if (text) frame::write_assist(s, text);
  }

  static void assist_outlet(const t_ampstats*, t_clong index, char* s) {
    static const char* const texts[] = {
        "(signal) Minimum Amplitude of the Frame", "(signal) Mean Amplitude of the Frame",
        "(signal) Maximum Amplitude of the Frame", "(signal) Sum Amplitude of the Frame"};
    if (index >= 0 && index < 4) frame::write_assist(s, texts[index]);
  }
};

}  // namespace
}  // namespace kiv::spectral::ampstats

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::ampstats::Ampstats>(); }
