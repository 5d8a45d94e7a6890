/*
 * Holds the table of the collection's classes and gives two ways to read it: the whole list in
 * order, or one row by its full name. The table is constant and built at compile time, so the
 * span, the pointers and the text views handed out stay valid for the life of the program and can
 * be read from several threads without a lock.
 */
#include "classes.h"

namespace kiv::tool {

namespace {

// The fields are filled by position and must follow the order in ClassEntry; those after the
// summary keep their defaults. The name is the key: slope and decrease each serve as the word of
// two rows, one signal and one message object, so the word alone does not identify a class.
constexpr ClassEntry kClasses[] = {
    {"kiv.energy~", ClassKind::kSignal, "energy", false,
     "power of every bin (re² + im²), bin by bin, as a signal"},
    {"kiv.ampstats~", ClassKind::kSignal, "ampstats", false,
     "minimum, mean, maximum and sum of each frame on four signal outlets"},
    {"kiv.flux~", ClassKind::kSignal, "flux", true,
     "spectral flux against a frame 1 to 16 frames back (Peeters, Positive, Negative, Euclidean)"},
    {"kiv.spread~", ClassKind::kSignal, "spread", true,
     "spectral spread: variance of the bin frequencies about the centroid, in Hz²"},
    {"kiv.skewness~", ClassKind::kSignal, "skewness", true,
     "spectral skewness: standardised third central moment of the spectrum"},
    {"kiv.kurtosis~", ClassKind::kSignal, "kurtosis", true,
     "spectral kurtosis: standardised fourth central moment of the spectrum"},
    {"kiv.slope~", ClassKind::kSignal, "slope", true,
     "spectral slope: least-squares slope of the spectrum over frequency (Linear or Log)"},
    {"kiv.rolloff~", ClassKind::kSignal, "rolloff", true,
     "rolloff frequency, below which a fraction (0.95) of the frame's sum lies"},
    {"kiv.decrease~", ClassKind::kSignal, "decrease", true,
     "spectral decrease of the bins above a reference bin"},
    {"kiv.freqpeak~", ClassKind::kSignal, "freqpeak", true,
     "spectral peaks of each frame as a list of frequency/amplitude pairs"},
    {"kiv.mel~", ClassKind::kSignal, "mel", true,
     "sums of triangular mel bands (24 by default) as a list"},
    {"kiv.bark~", ClassKind::kSignal, "bark", false,
     "sums of the 25 Bark critical bands as a list"},
    {"kiv.flatness~", ClassKind::kSignal, "flatness", false,
     "spectral flatness of the bands between given frequencies as a list"},
    {"kiv.fund", ClassKind::kMessage, "fund", true,
     "fundamental (MIDI pitch, amplitude) of frequency/amplitude pairs by subharmonic voting"},
    {"kiv.virtfund", ClassKind::kMessage, "virtfund", true,
     "virtual fundamental (Hz) of a list of partial frequencies"},
    {"kiv.slope", ClassKind::kMessage, "slope", false,
     "least-squares slope of a list of numbers against their positions"},
    {"kiv.dct", ClassKind::kMessage, "dct", true,
     "type-II discrete cosine transform of a list (cepstral coefficients of log bands)"},
    {"kiv.decrease", ClassKind::kMessage, "decrease", false,
     "decrease factor of a list of amplitudes"},
};

}  // namespace

std::span<const ClassEntry> collection() { return kClasses; }

const ClassEntry* find_class(std::string_view name) {
  // The match is exact, tilde included: kiv.slope~ and kiv.slope are different rows, and an
  // unknown name gives null.
  for (const ClassEntry& c : kClasses)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace kiv::tool
