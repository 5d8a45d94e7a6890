// The built-in demo sound: a few seconds synthesised in code, so that the
// analysis has something to show on a fresh machine. At 44.1 kHz:
//   0.0 – 1.0 s  a harmonic tone on A4 (440 Hz), eight partials of amplitude 1/h
//   1.0 – 2.0 s  the same tone gliding up an octave to A5 (880 Hz)
//   2.0 – 2.5 s  a burst of white noise
//   2.5 – 3.5 s  a C major chord (C5, E5, G5), five partials each
//   3.5 – 3.75 s silence
#pragma once

#include <vector>

namespace kiv::tool::analysis {

inline constexpr double kDemoSampleRate = 44100.0;

std::vector<double> demo_sound();

}  // namespace kiv::tool::analysis
