/*
 * Keeps what is known about each kiv object as constant tables and answers questions about them.
 * The small text arrays come first because the entries of kClasses refer to them, and the free
 * functions below search that one table or reorder pointers into it. Column names are built from
 * an entry's base name, a text's suffix and the entry's column-count rule; column_reference joins
 * them with their descriptions in the order default_chain gives. Nothing here changes at run time,
 * so the lookups need no set-up, and the pointers and views into the tables hold for the whole
 * program.
 */
#include "registry/classes.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kiv::registry {

namespace {

using sv = std::string_view;

// Inlets shared by the signal objects that take amplitudes or real and
// imaginary parts.
constexpr PortText kSpectrumInlets[] = {
    {"", "Real parts, or amplitudes",
     "The real part of each bin, from the left outlet of fftin~. With nothing connected to the "
     "right inlet, the values are taken as amplitudes, one per bin, as they come."},
    {"", "Imaginary parts",
     "The imaginary part of each bin, from the middle outlet of fftin~. Connect both inlets for "
     "real and imaginary input; leave this one free for amplitudes on the left inlet."},
};

// The bracketed alternative lets one sentence serve signal and list objects alike. kiv.ampstats~
// leaves it out because it works on plain vectors outside a pfft~, and kiv.decrease~ because it
// adds nothing to the DSP chain there and says so in its own words.
constexpr sv kSilentOutside =
    "Outside a pfft~ the object has no spectral frames to read: it outputs zeros (or sends "
    "nothing), and says nothing about it.";
// The quoted words are the assist text as the object shows it, so keep their spelling: a reader
// compares them with the screen. Of the signal entries only kiv.energy~ does without this note.
constexpr sv kAssistBeforeAudio =
    "Until audio has been switched on once, its inlets' assist texts read \"not connected, you "
    "might wanna do something about that;-)\": the object learns how it is connected at the DSP "
    "set-up.";
// A bin with re = 3 and im = 4 counts as 25 here, while its amplitude sent to the left inlet alone
// counts as 5. Give this note only to objects that take the power: kiv.bark~ and kiv.flatness~
// take magnitudes, for which it would be false.
constexpr sv kPowerNotAmplitude =
    "With real and imaginary parts it works on the power re² + im² of each bin, with amplitudes on "
    "the amplitudes themselves: the same spectrum gives different numbers in the two modes.";
// Closes the notes of all five message entries; no signal entry uses it.
constexpr sv kListNotNumber =
    "It answers lists only: a single number or a bang is not understood (\"doesn't understand\"). "
    "Send a list, for example from a message box holding two numbers or more.";

// Holds host objects only, none from kClasses. The two entries that use it, kiv.flux~ and
// kiv.rolloff~, therefore reach the neighbour search at the end of see_also; adding a kiv name
// here would switch that search off for both.
constexpr sv kSeeAlsoSpectral[] = {"pfft~", "fftin~", "fftout~"};

// kiv.energy~
constexpr PortText kEnergyInlets[] = {
    {"", "Real parts", "The real part of each bin, from the left outlet of fftin~."},
    {"", "Imaginary parts", "The imaginary part of each bin, from the middle outlet of fftin~."},
};
// No scaling and no root: re = 3, im = 4 gives 25. The nofft argument matters because fftout~
// would otherwise take the powers for a spectrum and transform them back to a time signal.
constexpr PortText kEnergyOutlets[] = {
    {"", "Power of each bin",
     "re² + im² of every bin, bin by bin: the power spectrum of the frame, in squared input units. "
     "Pass it out of the pfft~ through fftout~ with the nofft argument."},
};
// Elsewhere a free right inlet means amplitude input, as kSpectrumInlets says. That does not hold
// here, which is why this object has inlet texts of its own as well as this note.
constexpr sv kEnergyNotes[] = {
    "There is no amplitude mode: with the left inlet alone connected every output value is 0.",
    kSilentOutside,
};
// kiv.ampstats~ is the one link into the collection. Without it see_also would find none at all,
// since no other entry has the output kind kPerBin and the neighbour search would come back empty.
constexpr sv kEnergySeeAlso[] = {"kiv.ampstats~", "pfft~", "fftin~", "fftout~"};

// kiv.ampstats~
constexpr PortText kAmpstatsInlets[] = {
    {"", "Real parts, amplitudes, or any signal",
     "Inside a pfft~: the real part of each bin (fftin~'s left outlet), or amplitudes when the "
     "right inlet is free. Outside a pfft~: any signal, whose vectors are taken as they come."},
    {"", "Imaginary parts",
     "Only inside a pfft~: the imaginary part of each bin (fftin~'s middle outlet). With it the "
     "statistics are taken over the magnitudes √(re² + im²)."},
};
// Keep the order minimum, mean, maximum, sum in step with kAmpstatsColumns and
// kAmpstatsColumnTexts. A frame of 1, 2, 3, 6 gives 1, 3, 6 and 12.
constexpr PortText kAmpstatsOutlets[] = {
    {"", "Minimum of the frame", "The smallest value of the frame, on every sample of the frame."},
    {"", "Mean of the frame", "The sum divided by the frame length."},
    {"", "Maximum of the frame", "The largest value of the frame."},
    {"", "Sum of the frame", "The sum of the frame's values, in bin order."},
};
constexpr sv kAmpstatsNotes[] = {
    "Its inlet count depends on where the box is made: two inside a pfft~, one outside. A box "
    "moved out of a pfft~ patcher loses its right inlet.",
    "Outside a pfft~ it works on the signal vectors themselves: the minimum can be negative and "
    "the sum smaller than the maximum.",
    kAssistBeforeAudio,
};
// These are the suffixes of the object's columns. column_text compares suffixes letter by letter,
// so a name changed here must change in kAmpstatsColumnTexts too, or its description is no longer
// found.
constexpr sv kAmpstatsColumns[] = {"min", "mean", "max", "sum"};
constexpr sv kAmpstatsSeeAlso[] = {"kiv.energy~", "pfft~", "fftin~", "fftout~"};

// kiv.flux~
constexpr PortText kFluxOutlets[] = {
    {"", "Spectral flux",
     "One value per frame, written over the whole frame: how much this frame differs from the "
     "frame \"frame\" frames before it, by the formula of \"mode\"."},
};
// The formulas part ways when only the level changes. If a frame with the values 1, 2 is followed
// by 2, 4, the normalised correlation is 10 / (√5 · √20) = 1, so Peeters gives 0; Positive reports
// the increase, and Negative has no decrease to report.
constexpr PortText kFluxAttributes[] = {
    {"frame", "How many frames back the compared frame lies",
     "1 compares each frame with the one just before it, 16 with the one 16 frames before. "
     "Values outside 1 to 16 are clipped."},
    {"mode", "The formula",
     "0 Peeters: 1 minus the normalised correlation of the two frames, 0 for an unchanged shape "
     "whatever the level, clipped to 0 to 1. 1 Positive: the size of the increases only. "
     "2 Negative: the size of the decreases only. 3 Euclidean: the distance between the two "
     "frames. Any other value computes as Euclidean."},
};
// With "frame" at 4, the first four frames after a DSP set-up are compared with silence, so their
// values tell of the start of the audio and not of a change in the sound.
constexpr sv kFluxNotes[] = {
    kPowerNotAmplitude,
    "The history is new at every DSP set-up: for the first frames after audio starts the "
    "compared frame is silence.",
    kSilentOutside,
    kAssistBeforeAudio,
};
constexpr sv kFluxExamples[] = {"mode 0", "mode 3", "frame 1", "frame 4"};

// The moment objects.
constexpr PortText kThresholdAttribute[] = {
    {"threshold", "Noise gate",
     "Bins whose weight (the amplitude, or the power re² + im²) is not above the threshold are "
     "left out. Values below 0 become 0; 0 keeps every bin with a positive weight."},
};
// Shared by the centroid, spread, skewness and kurtosis entries, so a sentence added here must be
// true of all four. The value for silence is spelled out because a weighted mean without any
// weight would be 0 divided by 0.
constexpr sv kMomentNotes[] = {
    kPowerNotAmplitude,
    "A frame with no bin above the threshold (silence) gives 0.",
    kSilentOutside,
    kAssistBeforeAudio,
};
// The gate keeps only weights above the threshold, so "threshold 1" drops a bin whose power is
// exactly 1, while "threshold 0" still drops the bins of weight 0.
constexpr sv kMomentExamples[] = {"threshold 0", "threshold 1"};
// Two equal bins, 10 and 20, at 44.1 kHz and FFT size 1024 lie 5 bins of 43.07 Hz from their
// centroid: the variance is 215.3², about 46,400 Hz², and the spread 215.3 Hz. Readers who expect
// Hz need the unit in the label.
constexpr PortText kSpreadOutlets[] = {
    {"", "Spectral spread (Hz²)",
     "The weighted variance of the bin frequencies about the centroid, in Hz². Its square root is "
     "the spread in Hz."},
};
// Each of the four moment objects names the other three by hand. see_also adds reverse links only
// for a "source", never for these lists, so a new relative must be written into each of them.
constexpr sv kSpreadSeeAlso[] = {"kiv.centroid~", "kiv.skewness~", "kiv.kurtosis~",
                                 "pfft~",         "fftin~",        "fftout~"};
// Weight 3 on bin 0 and weight 1 on bin 4 have the mean 1, the variance 3 and the third central
// moment 6, which gives 6 / 3^1.5, about 1.15: positive, with the tail on the high side.
constexpr PortText kSkewnessOutlets[] = {
    {"", "Spectral skewness",
     "The standardised third central moment: positive when the weight lies low with a tail "
     "towards high frequencies, negative for the mirror case, 0 for a symmetric spectrum."},
};
constexpr sv kSkewnessSeeAlso[] = {"kiv.centroid~", "kiv.spread~", "kiv.kurtosis~",
                                   "pfft~",         "fftin~",      "fftout~"};
// The two-bin figure follows from the definition: with equal weights at distance d on either side
// of the mean, the fourth moment is d⁴ and the variance d², and d⁴ / (d²)² = 1. An excess kurtosis
// would be 3 lower.
constexpr PortText kKurtosisOutlets[] = {
    {"", "Spectral kurtosis",
     "The standardised fourth central moment, not the excess: a normal-like shape gives about 3, "
     "two equal bins give 1."},
};
constexpr sv kKurtosisSeeAlso[] = {"kiv.centroid~", "kiv.spread~", "kiv.skewness~",
                                   "pfft~",         "fftin~",      "fftout~"};
// For equal weights on bins 10 and 20 at 44.1 kHz and FFT size 1024 the mean bin is 15, so the
// output is 15 × 44100 / 1024, about 646 Hz.
constexpr PortText kCentroidOutlets[] = {
    {"", "Spectral centroid (Hz)",
     "The weighted mean of the bin frequencies, bin k standing for k × sample rate / FFT size, in "
     "Hz: the centre of mass of the frame's spectrum. 0 for a frame with no bin above the "
     "threshold."},
};
constexpr sv kCentroidSeeAlso[] = {"kiv.spread~", "kiv.skewness~", "kiv.kurtosis~",
                                   "pfft~",       "fftin~",        "fftout~"};

// kiv.slope~
constexpr PortText kSlopeOutlets[] = {
    {"", "Spectral slope",
     "The least-squares slope of the bin values over frequency, per Hz, with the frequencies "
     "centred on a quarter of the sample rate."},
};
// The split lies between 0 and everything else, so 2 acts like 1. This differs from kiv.flux~,
// where an unknown mode falls to the last formula.
constexpr PortText kSlopeAttributes[] = {
    {"mode", "Linear or logarithmic fit",
     "0 Linear fits the bin values themselves; 1 Log fits their base-10 logarithms. Any value "
     "other than 0 fits the logarithms."},
};
// One empty bin is enough to spoil the Log fit: the logarithm of 0 is minus infinity, and a
// least-squares sum cannot recover from it. With no noise gate, such a bin cannot be left out
// either.
constexpr sv kSlopeNotes[] = {
    kPowerNotAmplitude,
    "In Log mode a bin of zero power, and so a silent frame, gives not-a-number.",
    "Every bin counts: there is no noise gate.",
    kSilentOutside,
    kAssistBeforeAudio,
};
constexpr sv kSlopeExamples[] = {"mode 0", "mode 1"};
// "kiv.slope" without the tilde is a different object, the list one. find_class matches whole
// names, so the tilde decides which entry is meant.
constexpr sv kSlopeSeeAlso[] = {"kiv.slope", "pfft~", "fftin~", "fftout~"};

// kiv.rolloff~
constexpr PortText kRolloffOutlets[] = {
    {"", "Rolloff frequency",
     "The frequency below which the fraction \"rolloff\" of the frame's sum lies (the power with "
     "real and imaginary input, the amplitudes otherwise), in Hz at an overlap of 4 (2 with "
     "amplitudes); at overlap K, 4/K (2/K) times it."},
};
// The running sum has to exceed the fraction, not just reach it. For bin powers 6, 3, 1, 0 and a
// rolloff of 0.85 the limit is 8.5, and the sums 6, 9 pass it at bin 1; for a rolloff of 1 the
// limit is 10, which no sum exceeds.
constexpr PortText kRolloffAttributes[] = {
    {"rolloff", "The fraction of the frame's sum",
     "0.95 by default: the frequency below which 95 % of the frame lies. Values outside 0 to 1 "
     "are clipped. The outlet's assist text shows the value in per cent."},
};
// For a true rolloff of 1000 Hz with real and imaginary input, the factor 4/K reads 2000 at
// overlap 2, 1000 at overlap 4 and 500 at overlap 8. With amplitudes the factor is 2/K, so overlap
// 4 reads 500. The outlet, class and column texts repeat this rule; change them together.
constexpr sv kRolloffNotes[] = {
    "The frequency depends on the pfft~'s overlap: the object counts the rolloff bin in steps of "
    "the overlap and scales the count for an overlap of 4 (real and imaginary input) or 2 "
    "(amplitudes). At those overlaps the output is in Hz, in steps of overlap bins; at an overlap "
    "of 2 with real and imaginary input it reads twice the frequency, at 8 half of it.",
    "A frame whose running sum never exceeds the limit (silence, or a rolloff of 1) gives 0.",
    kSilentOutside,
    kAssistBeforeAudio,
};
constexpr sv kRolloffExamples[] = {"rolloff 0.95", "rolloff 0.85", "rolloff 0.5"};

// kiv.decrease~
constexpr PortText kDecreaseOutlets[] = {
    {"", "Spectral decrease",
     "Σ (w_k − w_b) / (k − b) over the bins k above the reference bin b, divided by the sum of "
     "those bins' weights: negative when the spectrum falls away from bin b, 0 for a flat one."},
};
// At FFT size 1024 the upper limit is 1024 / 4 − 1 = 255. As the clipping is repeated at every DSP
// set-up, a value that suits a large FFT size can come out smaller after a move to a smaller one.
constexpr PortText kDecreaseAttributes[] = {
    {"binmin", "The reference bin",
     "The bin the others are compared with; the bins below it are ignored. At least 0 and at most "
     "a quarter of the FFT size less one: the value is clipped again at every DSP set-up, against "
     "the FFT size of the pfft~."},
};
// Takes the place of kSilentOutside, whose promise of zeros would not fit an object that stays out
// of the DSP chain.
constexpr sv kDecreaseNotes[] = {
    kPowerNotAmplitude,
    "Outside a pfft~ it adds nothing to the DSP chain: what its outlet carries is the host's "
    "business (silence), and it says nothing about it.",
    kAssistBeforeAudio,
};
constexpr sv kDecreaseExamples[] = {"binmin 0", "binmin 4"};
// The list object kiv.decrease is linked on purpose although its formula is not the same;
// kDecreaseListNotes explains the difference.
constexpr sv kDecreaseSeeAlso[] = {"kiv.decrease", "pfft~", "fftin~", "fftout~"};

// The list objects.
constexpr sv kListNotes[] = {
    "The list leaves the object from the scheduler, soon after the frame, not in the audio "
    "thread: a frame that comes before the last list went out replaces it.",
    kPowerNotAmplitude,
    "Outside a pfft~, or with nothing connected to the left inlet, it sends nothing.",
    kAssistBeforeAudio,
};
// The order of the pairs is a contract with the consumers: kiv.fund reads frequency then
// amplitude. The division by the frame length puts a full-scale sinusoid near 0.5 under a Hann
// window, as the column text says, not near 1.
constexpr PortText kFreqpeakOutlets[] = {
    {"", "Freq1 Amp1 Freq2 Amp2...",
     "The peaks of the frame, lowest frequency first: frequency in Hz and amplitude from 0 to 1 "
     "(√(interpolated height) divided by the frame length). The list kiv.fund takes."},
};
// With "peaks" at 8 and three peaks found, "autolength" off sends 16 numbers and on sends 6. With
// no peak found, on also sends all 8 pairs with amplitude 0, so a consumer must look at the
// amplitudes and not at the length to recognise silence.
constexpr PortText kFreqpeakAttributes[] = {
    {"threshold", "Noise threshold",
     "A peak must rise above it, compared with the bins smoothed across the frame (amplitudes, or "
     "powers re² + im²). Values below 0 become 0."},
    {"autolength", "Send only the peaks found",
     "Off: every list holds \"peaks\" pairs, the slots without a peak with amplitude 0 and the "
     "frequency an earlier frame left there. On: only the pairs found (all of them, amplitudes 0, "
     "when none is found)."},
    {"peaks", "How many peaks at most", "From 4 to 256; other values are clipped to that range."},
};
// The 300 Hz figure is bin 7 at that setting: 7 × 44100 / 1024 is about 301 Hz. At FFT size 4096
// the same bin lies near 75 Hz, which is why a larger size helps with low notes.
constexpr sv kFreqpeakNotes[] = {
    "A frame of fewer than 10 bins never has a peak, and bins below 7 and the last two are never "
    "peaks: at FFT size 1024 and 44.1 kHz nothing below 300 Hz is listed. Use a larger FFT size "
    "for low notes.",
    "The threshold is compared with the frame's values, which grow with the FFT size: the default "
    "0.01 suits neither every size nor every level.",
    "The list leaves the object from the scheduler, soon after the frame, not in the audio "
    "thread.",
    kAssistBeforeAudio,
    kSilentOutside,
};
constexpr sv kFreqpeakExamples[] = {"autolength 1", "autolength 0", "peaks 8", "threshold 0.01"};
constexpr sv kFreqpeakAnswers[] = {"Freq1 Amp1 Freq2 Amp2 ... of each frame"};
// The message objects fed by this one are named by hand here. see_also would also find them
// through their "source", and its duplicate check keeps each name single.
constexpr sv kFreqpeakSeeAlso[] = {"kiv.fund", "kiv.virtfund", "kiv.decrease", "pfft~", "fftin~"};

// Unit area means that a wide filter is a low one: a triangle with a base of 200 Hz peaks at 2 /
// 200 = 0.01. The broad high bands therefore do not grow merely because they cover more bins.
constexpr PortText kMelOutlets[] = {
    {"", "Mel band sums",
     "One value per band, lowest first: the frame summed through triangular filters spaced "
     "evenly on the mel scale from 0 Hz to half the sample rate, each of unit area in Hz."},
};
// The entry names "bands" as its counting attribute with kAttributeValue, so the number of columns
// follows this setting. Keep the name the same in both places.
constexpr PortText kMelAttributes[] = {
    {"bands", "The number of bands",
     "From 4 to 256 (24 by default); other values are clipped to that range. The list has as many "
     "values."},
};
constexpr sv kMelExamples[] = {"bands 24", "bands 40"};
constexpr sv kMelSeeAlso[] = {"kiv.bark~", "kiv.dct", "pfft~", "fftin~"};

// The count 25 is fixed and stands again as .count in the class entry; there is no attribute that
// changes it.
constexpr PortText kBarkOutlets[] = {
    {"", "Bark band sums",
     "25 values, lowest band first: the magnitudes of the bins summed per Bark critical band, "
     "each bin weighted 1/30."},
};
// kListNotes cannot be reused here, since it includes the note on power, and this object sums
// magnitudes: re = 3, im = 4 adds 5 / 30, just as the amplitude 5 does.
constexpr sv kBarkNotes[] = {
    "With real and imaginary parts it sums the magnitudes √(re² + im²); with amplitudes the "
    "amplitudes themselves.",
    "At small FFT sizes the lowest bands have no bin and stay 0; above 96 kHz the bins past band "
    "25 add to no band.",
    "The list leaves the object from the scheduler, soon after the frame.",
    kSilentOutside,
    kAssistBeforeAudio,
};
constexpr sv kBarkSeeAlso[] = {"kiv.mel~", "kiv.flatness~", "pfft~", "fftin~"};

// Magnitudes 1 and 4 have the geometric mean 2 and the arithmetic mean 2.5, so their flatness is
// 0.8. The quotient cannot exceed 1, which agrees with the .list_top of 1.0 in the class entry.
constexpr PortText kFlatnessOutlets[] = {
    {"", "Flatness of each band",
     "One value per band, in the order the frequencies were given: the geometric mean of the "
     "band's magnitudes over their arithmetic mean, 1 for a flat band, towards 0 for a peaky "
     "one."},
};
// Bands are the gaps between the edges, hence kAttributeGaps in the entry. The single value is the
// exception: it gives one band over the whole range, not none.
constexpr PortText kFlatnessAttributes[] = {
    {"freq", "Band edges in Hz",
     "2 to 32 frequencies, each pair of neighbours bounding one band (both ends included): k "
     "frequencies give k − 1 bands. Taken in the order given, not sorted. A single value makes "
     "one band from 0 Hz to half the sample rate. Set by message: the box ignores @freq."},
};
// A single zero is enough because the geometric mean multiplies the magnitudes, so one factor of 0
// makes the whole product 0.
constexpr sv kFlatnessNotes[] = {
    "\"freq\" typed in the box (@freq) is ignored: send a freq message (through the pfft~'s left "
    "inlet in the patchers of this package).",
    "Its outlet's assist text says \"(signal) Spectral Flatness\", but the outlet sends lists.",
    "A band that holds a bin of zero magnitude gives 0; a band whose first edge lies above its "
    "second gives 0.",
    "The list leaves the object from the scheduler, soon after the frame.",
    kSilentOutside,
    kAssistBeforeAudio,
};
// The first example has five edges and gives four values per list, the second has four edges and
// gives three. Both rise, since a band whose edges fall gives 0.
constexpr sv kFlatnessExamples[] = {"freq 250 500 1000 2000 4000", "freq 100 400 1600 6400"};
constexpr sv kFlatnessSeeAlso[] = {"kiv.bark~", "kiv.mel~", "pfft~", "fftin~"};

// The message objects.
constexpr PortText kFundInlets[] = {
    {"", "Frequency/amplitude pairs",
     "A list of pairs, frequency in Hz then linear amplitude, as kiv.freqpeak~ sends them. At "
     "most 63 pairs are read; a trailing odd value is ignored."},
};
// Amplitude 0 is the sign of "no pitch found". The pitch beside it is left over from an earlier
// list, so it must not be read without the amplitude.
constexpr PortText kFundOutlets[] = {
    {"", "MIDI pitch and amplitude",
     "The pitch that collected the largest vote, as a MIDI note number on the grid, and the summed "
     "amplitude of its votes. When nothing votes inside the range: the last pitch found, with "
     "amplitude 0."},
};
// Send "grid" before "freqmin" and "freqmax": the limits are turned into pitches on the grid in
// force at that moment, and a later change of grid does not move them.
constexpr PortText kFundAttributes[] = {
    {"grid", "Pitch grid in semitones",
     "0.25, 0.5, 0.75 or 1 (the default). Only the fractional part of the value counts: 0.5 and "
     "2.5 give 0.5, 1 and 2 give 1. The range's pitches keep the grid in force when freqmin and "
     "freqmax were last set."},
    {"freqmin", "Lowest frequency in Hz",
     "Pitches below it do not vote. 20 to 22050, and at most freqmax. Until it is set the range "
     "starts at pitch 0, whatever the value reads (20)."},
    {"freqmax", "Highest frequency in Hz",
     "Pitches above it do not vote. freqmin to 22050. Pitches of 127 and above never vote."},
};
// The 440 Hz case in numbers: the seventh subharmonic is 440 / 7 = 62.86 Hz, which is 69 − 33.69 =
// 35.31 as a pitch and 35 on the whole-semitone grid. All seven votes are equally large, so the
// lowest pitch wins.
constexpr sv kFundNotes[] = {
    "Every partial votes, with its amplitude, for its first seven subharmonics (the frequency "
    "divided by 1 to 7); the pitch with the largest summed vote wins.",
    "Ties go to the lowest pitch: a single partial votes once for each of its seven subharmonics "
    "and so reads as its seventh subharmonic (440 Hz alone gives pitch 35, not 69). Give it the "
    "partials of a sound, or narrow the range with freqmin and freqmax.",
    "The declared default of freqmin (100, shown by the inspector) is not the value an object "
    "starts with (20): set it in the box (@freqmin 100) to have it.",
    kListNotNumber,
};
// In the first list all four partials meet at 220 Hz (220/1, 440/2, 660/3, 880/4), pitch 57, with
// the vote 1 + 0.5 + 0.33 + 0.25 = 2.08. Pitch 45, at 110 Hz, gets only 1.83, as 880 would have to
// be divided by 8. The last list shows the single-partial case of the notes.
constexpr sv kFundExamples[] = {"220 1 440 0.5 660 0.33 880 0.25", "262 1 523 0.5 784 0.25",
                                "440 1"};
// Suffixes of the two columns, in the order the object sends its values. kFundColumnTexts must
// spell them the same way, since column_text finds a description by suffix.
constexpr sv kFundColumns[] = {"pitch", "amp"};
constexpr sv kFundAnswers[] = {"MIDI pitch, amplitude (summed vote)"};
constexpr sv kFundSeeAlso[] = {"kiv.freqpeak~", "kiv.virtfund", "kiv.slope"};

constexpr PortText kVirtfundInlets[] = {
    {"", "Partial frequencies",
     "A list of frequencies in Hz, for example the frequencies of the strongest peaks of "
     "kiv.freqpeak~."},
};
// For one list the right outlet speaks first, with the duration and then the success flag, and the
// estimate follows. A list that no fundamental fits still yields a calculation_time, so that
// message alone does not mean there is a result.
constexpr PortText kVirtfundOutlets[] = {
    {"", "Virtual fundamental (Hz)",
     "The frequency of which every partial is a whole multiple within \"gridratio\": the highest "
     "one found, taken at the middle of its tolerance interval."},
    {"", "calculation_time and success",
     "\"calculation_time\" with the duration of the search for every list, then \"success 1\" "
     "before an estimate, or \"success 0\" when the search stopped at max_iterations. Nothing "
     "more when no fundamental fits."},
};
// Reaching the step limit and finding no fit are different outcomes: only the first posts the
// warning and sends "success 0". "quiet" silences the warning and not the message.
constexpr PortText kVirtfundAttributes[] = {
    {"gridratio", "Tolerance",
     "How far, relative to the frequency, a partial may lie from a whole multiple: 0.01 is 1 %."},
    {"max_iterations", "Search limit",
     "The steps the search may take for one list (1 to 2147483647, 1024 by default). When it stops "
     "there the object warns, unless quiet, and sends \"success 0\"."},
    {"quiet", "No warning",
     "On: the warning at the search limit is not posted (it would come every frame in a "
     "running analysis)."},
};
// Dropping zeros lets a padded list from kiv.freqpeak~ be used as it is. A negative value is not
// dropped: it costs the estimate for the whole list.
constexpr sv kVirtfundNotes[] = {
    "Zeros and values that are not finite are left out (a peak list padded with zeros); a "
    "negative value gives no estimate.",
    "Weak spurious partials drag the fundamental down, since each must be a whole multiple of it: "
    "feed it the strongest partials only.",
    "The search grows quickly with the number of partials; max_iterations bounds it.",
    "Its right outlet's assist text reads \"Calulation Time\" (sic).",
    kListNotNumber,
};
// The first three lists have exact common divisors: 100, 110 and 100 Hz. The last shows the
// tolerance: 440 and 441 differ by about 0.2 %, so both count as the first multiple of one
// fundamental near 440 Hz.
constexpr sv kVirtfundExamples[] = {"200 300", "220 330 440", "300 400 500", "440 441"};
constexpr sv kVirtfundAnswers[] = {"virtual fundamental in Hz", "calculation_time, then success"};
constexpr sv kVirtfundSeeAlso[] = {"kiv.fund", "kiv.freqpeak~"};

// A symbol keeps its position, so it bends the line instead of shortening the list: 60, a symbol
// and 64 are fitted as 60, 0, 64.
constexpr PortText kSlopeListInlets[] = {
    {"", "A list of numbers",
     "Any list, for example the last pitches of kiv.fund. Symbols count as 0 and keep their "
     "place."},
};
// For 60 62 64 65 67 the centred positions −2 to 2 give the sum of products 17 and the sum of
// squares 10, so the slope is 1.7 per step.
constexpr PortText kSlopeListOutlets[] = {
    {"", "Slope",
     "The least-squares slope of the values against their positions 1, 2, 3, ...: the change per "
     "step of the list."},
};
// A single point has no spread in position, so the fit divides 0 by 0. Consumers have to expect
// not-a-number for such a list.
constexpr sv kSlopeListNotes[] = {
    "A list of one number gives not-a-number (the slope of a single point).",
    "Its assist texts read \"MIDI Note Number In\" and \"Frequency Out\", but it takes any list "
    "and "
    "sends a slope.",
    kListNotNumber,
};
constexpr sv kSlopeListExamples[] = {"60 62 64 65 67", "67 65 64 62 60", "1 2 3"};
constexpr sv kSlopeListSeeAlso[] = {"kiv.fund", "kiv.slope~"};

constexpr PortText kDctInlets[] = {
    {"", "A list of numbers",
     "Any list, for example the logarithms of the mel bands of kiv.mel~. Symbols count as 0."},
};
// The same factor on every coefficient sets this apart from the orthonormal DCT, whose coefficient
// 0 is smaller by √2. For 1 1 1 1 the factor is √(2/4) = 0.707, so coefficient 0 is 2.83 and the
// others are 0.
constexpr PortText kDctOutlets[] = {
    {"", "DCT coefficients",
     "As many coefficients as values: the type-II DCT with the factor √(2/N) on every "
     "coefficient, coefficient 0 included."},
};
// Adding one constant to every value moves coefficient 0 alone, since the other cosines sum to 0
// over the list. For 0 0 0 0 with "fbe" on, coefficient 0 is 4 × 13.8 × 0.707, about 39.1; four
// bands at −13.8 give 0.
constexpr PortText kDctAttributes[] = {
    {"fbe", "Band-energy correction",
     "On: coefficient 0 becomes what it would be with −ln(10⁻⁶) (about 13.8) added to every "
     "value, so that log bands floored at 10⁻⁶ give 0 for silence. The other coefficients do not "
     "change."},
};
// The cost grows with the square of the length: 24 bands take 576 cosines per list, 40 bands take
// 1600.
constexpr sv kDctNotes[] = {
    "It takes no logarithm itself: take the logarithm of band energies before it for cepstral "
    "coefficients.",
    "The transform is computed directly, N² cosines per list: long lists cost.",
    kListNotNumber,
};
constexpr sv kDctExamples[] = {"1 2 3 4", "1 1 1 1", "0 0 0 0"};
constexpr sv kDctAnswers[] = {"the coefficients"};
constexpr sv kDctSeeAlso[] = {"kiv.mel~", "kiv.bark~"};

constexpr PortText kDecreaseListInlets[] = {
    {"", "A list of amplitudes",
     "For example the amplitudes of the peaks of kiv.freqpeak~, lowest frequency first."},
};
// For 1 0.5 0.25 the drops are −0.5 / 2 and −0.75 / 3, together −0.5; divided by the sum 1.75 that
// is about −0.29.
constexpr PortText kDecreaseListOutlets[] = {
    {"", "Decrease factor",
     "Σ (a_i − a_0) / (i + 1) over the list, divided by the sum of all its values: negative when "
     "the values fall away from the first."},
};
// The difference is large. The values 4, 2, 1 give (−2/2 − 3/3) / 7, about −0.29, here, but (−2/1
// − 3/2) / 3, about −1.17, in kiv.decrease~ with the 4 as its reference bin.
constexpr sv kDecreaseListNotes[] = {
    "Its formula differs from kiv.decrease~'s: value i is divided by i + 1, not i, and the first "
    "value counts in the sum.",
    "A list whose values sum to 0 gives 0.",
    kListNotNumber,
};
// One list for each sign: the first falls and gives a negative factor, the second is flat and
// gives 0, and the third rises and gives (1/2 + 2/3) / 3, about 0.39.
constexpr sv kDecreaseListExamples[] = {"1 0.5 0.25", "2 2 2", "0 1 2"};
constexpr sv kDecreaseListSeeAlso[] = {"kiv.decrease~", "kiv.freqpeak~"};

// The columns of kiv analyze's table in words: their units and what they
// hold, whatever the settings (the default chain's settings are its
// documents').
constexpr ColumnText kEnergyColumnTexts[] = {
    {"", "power",
     "only with --spectrum: the power re² + im² of bin {k-1} of the unnormalised transform. With "
     "--input amp every value is 0: the object needs both inlets"},
};
// A non-empty suffix is joined to the entry's base name, so these become ampstats_min,
// ampstats_mean and so on. The texts must not depend on settings, as the same words serve every
// run.
constexpr ColumnText kAmpstatsColumnTexts[] = {
    {"min", "magnitude", "the smallest bin magnitude √(re² + im²) of the frame"},
    {"mean", "magnitude", "the mean of the frame's bin magnitudes"},
    {"max", "magnitude", "the largest bin magnitude of the frame"},
    {"sum", "magnitude", "the sum of the frame's bin magnitudes, in bin order"},
};
// An empty suffix means that the column bears the base name alone, here "flux". column_text finds
// such a text by looking for the empty suffix.
constexpr ColumnText kFluxColumnTexts[] = {
    {"", "",
     "the change of the spectrum from the frame \"frame\" frames back, by the formula of "
     "\"mode\"; in mode Peeters 1 − the normalised correlation of the two frames' powers, 0 for "
     "an unchanged spectral shape"},
};
constexpr ColumnText kCentroidColumnTexts[] = {
    {"", "Hz",
     "the power-weighted mean of the bin frequencies (bin k at k × sample rate / fft_size), in Hz: "
     "the centre about which spread, skewness and kurtosis are taken"},
};
constexpr ColumnText kSpreadColumnTexts[] = {
    {"", "Hz²",
     "the power-weighted variance of the bin frequencies about the centroid, in Hz² (its square "
     "root is the spread in Hz)"},
};
constexpr ColumnText kSkewnessColumnTexts[] = {
    {"", "",
     "the standardised third central moment of the power over the bins: positive when the power "
     "lies low with a tail towards high frequencies"},
};
constexpr ColumnText kKurtosisColumnTexts[] = {
    {"", "",
     "the standardised fourth central moment of the power over the bins (not the excess: a normal "
     "shape gives about 3)"},
};
constexpr ColumnText kSlopeColumnTexts[] = {
    {"", "power/Hz",
     "the least-squares slope of the power over frequency, with the abscissae centred on a quarter "
     "of the sample rate"},
};
// The unit holds only at the overlaps named; at any other the column is proportional to the
// frequency. Keep this in agreement with kRolloffNotes.
constexpr ColumnText kRolloffColumnTexts[] = {
    {"", "Hz",
     "the frequency below which the \"rolloff\" share of the frame's power lies, in Hz at an "
     "overlap of 4 with real and imaginary input (2 with amplitudes, which it sums) only: at "
     "overlap K it is 4/K times the frequency (2/K); it moves in steps of overlap bins"},
};
constexpr ColumnText kDecreaseColumnTexts[] = {
    {"", "", "the spectral decrease of the power from bin \"binmin\": Σ (p_k − p_0)/k over Σ p_k"},
};
// Two suffixes on a numbered entry give freqpeak_freq_k and freqpeak_amp_k. column_description
// puts the peak's number in place of the braces, and column_text strips that number before it
// compares.
constexpr ColumnText kFreqpeakColumnTexts[] = {
    {"freq", "Hz", "the frequency of peak {k}, lowest first"},
    {"amp", "",
     "the amplitude √(height)/(P/2) of peak {k}, 0 … 1 (a sinusoid of amplitude A gives about A/2 "
     "under Hann); 0 in every slot when no peak was found"},
};
constexpr ColumnText kMelColumnTexts[] = {
    {"", "power/Hz",
     "the power summed through triangular mel filter {k}, each of unit area in Hz, from 0 Hz to "
     "half "
     "the sample rate"},
};
// Columns count from 1 and bands from 0, hence {k-1}: bark_1 describes band 0 and bark_25 band 24.
// The mel and flatness texts count their bands from 1 and use {k}.
constexpr ColumnText kBarkColumnTexts[] = {
    {"", "magnitude", "the magnitudes summed in Bark critical band {k-1}, each bin weighted 1/30"},
};
constexpr ColumnText kFlatnessColumnTexts[] = {
    {"", "",
     "the spectral flatness of band {k} of \"freq\" (geometric over arithmetic mean of the "
     "magnitudes): 1 flat, towards 0 peaky"},
};
constexpr ColumnText kFundColumnTexts[] = {
    {"pitch", "MIDI",
     "the estimated pitch as a MIDI note number (69 = A4 = 440 Hz), on the object's grid of whole "
     "semitones by default; empty when the object got no list"},
    {"amp", "", "the summed amplitude of the votes for that pitch"},
};
constexpr ColumnText kVirtfundColumnTexts[] = {
    {"", "Hz",
     "the virtual fundamental: the frequency of which every partial given is a whole multiple "
     "within \"gridratio\"; empty when it got no list or no fundamental fits"},
};
// At 44.1 kHz and a hop of 256 there are 172.3 frames per second, so a slope of 0.01 semitones per
// frame is about 1.7 semitones per second.
constexpr ColumnText kPitchSlopeColumnTexts[] = {
    {"", "semitones/frame",
     "the least-squares slope of the recent fund_pitch values (× sample rate / hop for semitones "
     "per second); empty unless each of those frames had a pitch"},
};
constexpr ColumnText kDctColumnTexts[] = {
    {"", "",
     "cepstral coefficient {k}: the type-II DCT of the logarithms of the mel bands (the first "
     "dozen "
     "are the usual MFCCs)"},
};
constexpr ColumnText kPeakDecreaseColumnTexts[] = {
    {"", "",
     "the decrease of the peak amplitudes in rising frequency: negative when the partials fall "
     "away from the lowest"},
};
// These suffixes are whole column names, since no class entry stands behind them. Time is taken at
// the middle of the window: frame 10 with hop 256, N = 1024 and 44.1 kHz lies at (2560 + 512) /
// 44100, about 0.0697 s.
constexpr ColumnText kFrameColumnTexts[] = {
    {"frame", "", "the frame index i, from 0"},
    {"time", "s", "the centre of the frame's window, (i·hop + N/2) / sample rate"},
};
// The default chain's voicing, beside kiv.fund's columns.
constexpr ColumnText kVoicingColumnTexts[] = {
    {"voiced", "",
     "1 where the frame is voiced: kiv.fund gives a pitch and pitch_confidence is 0.25 or more; "
     "else 0. The pitch columns keep what the objects sent either way"},
    {"pitch_confidence", "",
     "the share of the frame's energy held by the peaks at harmonics of fund_pitch (within 4.5 % "
     "of a whole multiple), 0 to 1; 0 where kiv.fund gives no pitch"},
};

// Two orders live in this table. The order of the entries is what collection returns and what
// see_also uses to pick neighbours, so moving one can change the links of kiv.flux~ and
// kiv.rolloff~. The order of the analysis comes from default_place, where 1 to 19 are each used
// once; an entry with a "source" needs a higher place than that source, or it precedes it in the
// chain. The base names must differ as well, which is why kiv.slope has "pitch_slope" beside
// "slope" of kiv.slope~. Designated fields have to follow their declaration order.
constexpr ClassEntry kClasses[] = {
    {"kiv.energy~",
     ClassKind::kSignal,
     "energy",
     false,
     "power of every bin (re² + im²), bin by bin, as a signal",
     ClassOutput::kPerBin,
     {.columns = ColumnCount::kBins,
      .picture = Picture::kSpectrum,
      .default_place = 19,
      .column_texts = kEnergyColumnTexts},
     "Turns each spectral frame into its power spectrum: output value k is re_k² + im_k² of bin k, "
     "in squared input units, neither scaled nor square-rooted. Both inlets must carry the "
     "spectrum: real parts on the left, imaginary parts on the right.",
     kEnergyInlets,
     kEnergyOutlets,
     {},
     kEnergyNotes,
     {},
     kEnergySeeAlso},
    {"kiv.ampstats~",
     ClassKind::kSignal,
     "ampstats",
     false,
     "minimum, mean, maximum and sum of each frame on four signal outlets",
     ClassOutput::kFrameValue,
     {.names = kAmpstatsColumns,
      .default_place = 1,
      .outside_container = true,
      .column_texts = kAmpstatsColumnTexts},
     "Takes the minimum, mean, maximum and sum of the values of each frame, each on its own signal "
     "outlet over the whole frame. With real and imaginary parts on its two inlets it works on the "
     "magnitudes √(re² + im²); with the left inlet alone, on the values as they come. It is the "
     "one object of the collection that also works outside a pfft~, on plain signal vectors.",
     kAmpstatsInlets,
     kAmpstatsOutlets,
     {},
     kAmpstatsNotes,
     {},
     kAmpstatsSeeAlso},
    {"kiv.flux~",
     ClassKind::kSignal,
     "flux",
     true,
     "spectral flux against a frame 1 to 16 frames back (Peeters, Positive, Negative, Euclidean)",
     ClassOutput::kFrameValue,
     {.picture = Picture::kFlux, .default_place = 2, .column_texts = kFluxColumnTexts},
     "Measures how much the spectrum changes from frame to frame: each frame is compared with the "
     "frame \"frame\" frames before it, by one of four formulas chosen with \"mode\". It works on "
     "the power of each bin (real and imaginary input) or on the amplitudes.",
     kSpectrumInlets,
     kFluxOutlets,
     kFluxAttributes,
     kFluxNotes,
     kFluxExamples,
     kSeeAlsoSpectral},
    {"kiv.spread~",
     ClassKind::kSignal,
     "spread",
     true,
     "spectral spread: variance of the bin frequencies about the centroid, in Hz²",
     ClassOutput::kFrameValue,
     {.picture = Picture::kSpread, .default_place = 4, .column_texts = kSpreadColumnTexts},
     "Gives how widely each frame's spectrum spreads about its centroid: the variance of the bin "
     "frequencies weighted by the bins' power (or amplitudes), in Hz². Bins not above "
     "\"threshold\" are left out.",
     kSpectrumInlets,
     kSpreadOutlets,
     kThresholdAttribute,
     kMomentNotes,
     kMomentExamples,
     kSpreadSeeAlso},
    {"kiv.skewness~",
     ClassKind::kSignal,
     "skewness",
     true,
     "spectral skewness: standardised third central moment of the spectrum",
     ClassOutput::kFrameValue,
     {.picture = Picture::kSkewness, .default_place = 5, .column_texts = kSkewnessColumnTexts},
     "Gives the asymmetry of each frame's spectrum about its centroid: the third central moment of "
     "the bin weights divided by the cube of their standard deviation. Bins not above "
     "\"threshold\" are left out.",
     kSpectrumInlets,
     kSkewnessOutlets,
     kThresholdAttribute,
     kMomentNotes,
     kMomentExamples,
     kSkewnessSeeAlso},
    {"kiv.kurtosis~",
     ClassKind::kSignal,
     "kurtosis",
     true,
     "spectral kurtosis: standardised fourth central moment of the spectrum",
     ClassOutput::kFrameValue,
     {.picture = Picture::kKurtosis, .default_place = 6, .column_texts = kKurtosisColumnTexts},
     "Gives how peaked or flat each frame's spectrum is about its centroid: the fourth central "
     "moment of the bin weights divided by the square of their variance. Bins not above "
     "\"threshold\" are left out.",
     kSpectrumInlets,
     kKurtosisOutlets,
     kThresholdAttribute,
     kMomentNotes,
     kMomentExamples,
     kKurtosisSeeAlso},
    {"kiv.slope~",
     ClassKind::kSignal,
     "slope",
     true,
     "spectral slope: least-squares slope of the spectrum over frequency (Linear or Log)",
     ClassOutput::kFrameValue,
     {.default_place = 7, .column_texts = kSlopeColumnTexts},
     "Fits a straight line to each frame's spectrum by least squares, the bin values (or their "
     "logarithms, \"mode\" 1) against the bin frequencies, and gives its slope per Hz: negative "
     "for a spectrum that falls towards high frequencies.",
     kSpectrumInlets,
     kSlopeOutlets,
     kSlopeAttributes,
     kSlopeNotes,
     kSlopeExamples,
     kSlopeSeeAlso},
    {"kiv.rolloff~",
     ClassKind::kSignal,
     "rolloff",
     true,
     "rolloff frequency, below which a fraction (0.95) of the frame's sum lies",
     ClassOutput::kFrameValue,
     {.picture = Picture::kRolloff, .default_place = 8, .column_texts = kRolloffColumnTexts},
     "Gives the frequency below which the fraction \"rolloff\" of each frame's sum lies: the "
     "first bin at which the running sum from bin 0 exceeds that fraction of the total, as a "
     "frequency. The value is in Hz in a pfft~ of overlap 4 with real and imaginary input (2 "
     "with amplitudes) only: at overlap K it is 4/K times the frequency (2/K).",
     kSpectrumInlets,
     kRolloffOutlets,
     kRolloffAttributes,
     kRolloffNotes,
     kRolloffExamples,
     kSeeAlsoSpectral},
    {"kiv.decrease~",
     ClassKind::kSignal,
     "decrease",
     true,
     "spectral decrease of the bins above a reference bin",
     ClassOutput::kFrameValue,
     {.default_place = 9, .column_texts = kDecreaseColumnTexts},
     "Gives how fast each frame's spectrum falls away from a reference bin (\"binmin\"): each "
     "higher bin's drop from the reference divided by its distance in bins, summed and divided by "
     "the total weight above the reference.",
     kSpectrumInlets,
     kDecreaseOutlets,
     kDecreaseAttributes,
     kDecreaseNotes,
     kDecreaseExamples,
     kDecreaseSeeAlso},
    {"kiv.freqpeak~",
     ClassKind::kSignal,
     "freqpeak",
     true,
     "spectral peaks of each frame as a list of frequency/amplitude pairs",
     ClassOutput::kList,
     {.columns = ColumnCount::kPeakPairs,
      .attribute = "peaks",
      .default_place = 10,
      .default_arguments = "@autolength 1",
      .level_attribute = "threshold",
      .peaks_container = true,
      .column_texts = kFreqpeakColumnTexts},
     "Finds the local maxima of each frame's spectrum (smoothed across the bins), refines each by "
     "parabolic interpolation to a fractional bin and height, and sends them as one list of "
     "frequency/amplitude pairs, lowest frequency first, at most \"peaks\" of them.",
     kSpectrumInlets,
     kFreqpeakOutlets,
     kFreqpeakAttributes,
     kFreqpeakNotes,
     kFreqpeakExamples,
     kFreqpeakSeeAlso,
     {.answers = kFreqpeakAnswers}},
    {"kiv.mel~",
     ClassKind::kSignal,
     "mel",
     true,
     "sums of triangular mel bands (24 by default) as a list",
     ClassOutput::kList,
     {.columns = ColumnCount::kAttributeValue,
      .attribute = "bands",
      .picture = Picture::kMelBands,
      .default_place = 11,
      .column_texts = kMelColumnTexts},
     "Sums each frame's spectrum through \"bands\" triangular filters spaced evenly on the mel "
     "scale from 0 Hz to half the sample rate and sends the band sums as one list, lowest band "
     "first. It sums the power of each bin (real and imaginary input) or the amplitudes.",
     kSpectrumInlets,
     kMelOutlets,
     kMelAttributes,
     kListNotes,
     kMelExamples,
     kMelSeeAlso},
    {"kiv.bark~",
     ClassKind::kSignal,
     "bark",
     false,
     "sums of the 25 Bark critical bands as a list",
     ClassOutput::kList,
     {.columns = ColumnCount::kFixed,
      .count = 25,
      .default_place = 12,
      .column_texts = kBarkColumnTexts},
     "Assigns each bin to one of 25 critical bands by the Bark value of its frequency, sums the "
     "magnitudes per band and sends the 25 sums as one list, lowest band first.",
     kSpectrumInlets,
     kBarkOutlets,
     {},
     kBarkNotes,
     {},
     kBarkSeeAlso},
    {"kiv.flatness~",
     ClassKind::kSignal,
     "flatness",
     false,
     "spectral flatness of the bands between given frequencies as a list",
     ClassOutput::kList,
     {.columns = ColumnCount::kAttributeGaps,
      .attribute = "freq",
      .default_place = 13,
      .column_texts = kFlatnessColumnTexts},
     "Computes, for each band between two neighbouring frequencies of \"freq\", the spectral "
     "flatness of the magnitudes: their geometric mean over their arithmetic mean. Sends one list "
     "per frame, a value per band.",
     kSpectrumInlets,
     kFlatnessOutlets,
     kFlatnessAttributes,
     kFlatnessNotes,
     kFlatnessExamples,
     kFlatnessSeeAlso,
     {.list_top = 1.0}},
    {"kiv.fund",
     ClassKind::kMessage,
     "fund",
     true,
     "fundamental (MIDI pitch, amplitude) of frequency/amplitude pairs by subharmonic voting",
     ClassOutput::kMessage,
     {.columns = ColumnCount::kNamed,
      .names = kFundColumns,
      .feed = Feed::kPeakPairs,
      .source = "kiv.freqpeak~",
      .picture = Picture::kPitch,
      .default_place = 14,
      .default_arguments = "@freqmin 27.5 @freqmax 4200",
      .column_texts = kFundColumnTexts},
     "Estimates the pitch of a sound from its partials. Every frequency/amplitude pair votes, with "
     "its amplitude, for the pitches of its first seven subharmonics, rounded to \"grid\"; the "
     "pitch with the largest vote between \"freqmin\" and \"freqmax\" goes out as a MIDI note "
     "number with its summed vote.",
     kFundInlets,
     kFundOutlets,
     kFundAttributes,
     kFundNotes,
     kFundExamples,
     kFundSeeAlso,
     {.arguments = "@freqmin 100 @freqmax 2000", .answers = kFundAnswers}},
    {"kiv.virtfund",
     ClassKind::kMessage,
     "virtfund",
     true,
     "virtual fundamental (Hz) of a list of partial frequencies",
     ClassOutput::kMessage,
     {.columns = ColumnCount::kFixed,
      .count = 1,
      .feed = Feed::kStrongestPeaks,
      .source = "kiv.freqpeak~",
      .default_place = 15,
      .default_arguments = "@gridratio 0.02 @quiet 1",
      .column_texts = kVirtfundColumnTexts},
     "Finds the virtual fundamental of a list of partial frequencies: the frequency of which "
     "every partial is a whole multiple within the tolerance \"gridratio\", by a search over the "
     "partials' harmonic numbers bounded by \"max_iterations\". Reports the estimate, whether the "
     "search succeeded and how long it took.",
     kVirtfundInlets,
     kVirtfundOutlets,
     kVirtfundAttributes,
     kVirtfundNotes,
     kVirtfundExamples,
     kVirtfundSeeAlso,
     {.arguments = "@gridratio 0.02", .answers = kVirtfundAnswers}},
    {"kiv.slope",
     ClassKind::kMessage,
     "pitch_slope",
     false,
     "least-squares slope of a list of numbers against their positions",
     ClassOutput::kMessage,
     {.columns = ColumnCount::kFixed,
      .count = 1,
      .feed = Feed::kRecentPitches,
      .source = "kiv.fund",
      .default_place = 17,
      .column_texts = kPitchSlopeColumnTexts},
     "Answers every list with the least-squares slope of its values against their positions in "
     "the list: the trend of a sequence, such as the last pitches of a melody in semitones per "
     "step.",
     kSlopeListInlets,
     kSlopeListOutlets,
     {},
     kSlopeListNotes,
     kSlopeListExamples,
     kSlopeListSeeAlso},
    {"kiv.dct",
     ClassKind::kMessage,
     "dct",
     true,
     "type-II discrete cosine transform of a list (cepstral coefficients of log bands)",
     ClassOutput::kMessage,
     {.columns = ColumnCount::kSourceWidth,
      .feed = Feed::kLogBands,
      .source = "kiv.mel~",
      .default_place = 18,
      .default_arguments = "@fbe 1",
      .column_texts = kDctColumnTexts},
     "Answers every list with its type-II discrete cosine transform, as many coefficients as "
     "values. Fed the logarithms of mel band energies it gives cepstral coefficients; \"fbe\" "
     "corrects coefficient 0 for bands floored at 10⁻⁶.",
     kDctInlets,
     kDctOutlets,
     kDctAttributes,
     kDctNotes,
     kDctExamples,
     kDctSeeAlso,
     {.answers = kDctAnswers}},
    {"kiv.decrease",
     ClassKind::kMessage,
     "peak_decrease",
     false,
     "decrease factor of a list of amplitudes",
     ClassOutput::kMessage,
     {.columns = ColumnCount::kFixed,
      .count = 1,
      .feed = Feed::kPeakAmplitudes,
      .source = "kiv.freqpeak~",
      .default_place = 16,
      .column_texts = kPeakDecreaseColumnTexts},
     "Answers every list of amplitudes with its decrease factor: how fast the values fall away "
     "from the first one, each value's drop divided by its place in the list, the whole divided by "
     "the sum of the values.",
     kDecreaseListInlets,
     kDecreaseListOutlets,
     {},
     kDecreaseListNotes,
     kDecreaseListExamples,
     kDecreaseListSeeAlso},
    {"kiv.centroid~",
     ClassKind::kSignal,
     "centroid",
     true,
     "spectral centroid: weighted mean of the bin frequencies, in Hz",
     ClassOutput::kFrameValue,
     {.picture = Picture::kCentroid, .default_place = 3, .column_texts = kCentroidColumnTexts},
     "Gives the centre of mass of each frame's spectrum: the mean of the bin frequencies weighted "
     "by the bins' power (or amplitudes), in Hz. Bins not above \"threshold\" are left out. It is "
     "the centroid about which kiv.spread~, kiv.skewness~ and kiv.kurtosis~ take their moments.",
     kSpectrumInlets,
     kCentroidOutlets,
     kThresholdAttribute,
     kMomentNotes,
     kMomentExamples,
     kCentroidSeeAlso},
};

}  // namespace

// A view of the table itself, in table order; use default_chain for the order of the analysis.
std::span<const ClassEntry> collection() { return kClasses; }

// The whole name must match, tilde included. Null is an ordinary answer: see_also uses it to tell
// host objects such as "pfft~" from those of the collection.
const ClassEntry* find_class(std::string_view name) {
  for (const ClassEntry& c : kClasses)
    if (c.name == name) return &c;
  // Reached for an empty name too, since no entry has one.
  return nullptr;
}

// Selects the entries with a place above 0 and sorts pointers to them, leaving the table as it is.
// The result starts with kiv.ampstats~, kiv.flux~ and kiv.centroid~, although the last of these
// closes the table.
std::vector<const ClassEntry*> default_chain() {
  std::vector<const ClassEntry*> chain;
  for (const ClassEntry& c : kClasses)
    if (c.analysis.default_place > 0) chain.push_back(&c);
  // Stability settles ties: if two entries were ever given the same place, they would keep their
  // table order and the columns would not change places between builds.
  std::stable_sort(chain.begin(), chain.end(), [](const ClassEntry* a, const ClassEntry* b) {
    return a->analysis.default_place < b->analysis.default_place;
  });
  return chain;
}

// Takes the part of a column name after the base name, with or without a column number, and
// returns the matching text of the entry. "freq_3" finds "freq", "min" finds "min", and "7" or an
// empty suffix finds the text with the empty suffix. An unknown suffix gives null.
const ColumnText* column_text(const ClassEntry& entry, std::string_view suffix) {
  // "freq_3" and "7" without their numbers.
  const std::size_t cut = suffix.find_last_not_of("0123456789");
  // Only digits, or nothing at all, means a numbered column without a name of its own. Otherwise
  // digits are cut off only after an underscore: in "freq_3" the last non-digit is the underscore
  // at 4, which leaves "freq", whereas a name such as "band2" stays whole. The length check keeps
  // a suffix without trailing digits untouched.
  if (cut == std::string_view::npos)
    suffix = {};
  else if (cut + 1 < suffix.size() && suffix[cut] == '_')
    suffix = suffix.substr(0, cut);
  for (const ColumnText& c : entry.analysis.column_texts)
    if (c.suffix == suffix) return &c;
  return nullptr;
}

// Fills the placeholders of a description. With a number, "bin {k-1}" becomes "bin 0" for column
// 1; without one it becomes "bin k − 1", the general form column_reference prints. Numbers are
// expected to count from 1, as 0 would give −1 there.
std::string column_description(const ColumnText& text, std::optional<int> number) {
  std::string s;
  std::string_view rest = text.description;
  // Each round copies the text before a brace, adds the replacement and goes on behind the closing
  // brace, so a text may hold several placeholders and inserted text is not scanned again.
  for (std::size_t at; (at = rest.find('{')) != std::string_view::npos;) {
    const std::size_t end = rest.find('}', at);
    // A brace that is never closed is ordinary text: "rest" still holds it, and the final append
    // copies it unchanged.
    if (end == std::string_view::npos) break;
    s += rest.substr(0, at);
    // Only the exact spelling {k-1}, with a plain hyphen and no spaces, counts back by one. Any
    // other braces are treated as {k}, so a misspelt placeholder yields a wrong number and no
    // error.
    const int back = rest.substr(at, end - at + 1) == "{k-1}" ? 1 : 0;
    s += number ? std::to_string(*number - back) : back ? "k − 1" : "k";
    rest = rest.substr(end + 1);
  }
  return s += rest;
}

// Joins base name, suffix and, for entries with a run of columns, a literal "_k": energy_k,
// freqpeak_amp_k, fund_pitch, virtfund. The suffix comes before the number, the order in which
// column_text takes them apart.
std::string column_pattern(const ClassEntry& entry, const ColumnText& text) {
  std::string name(entry.column_base);
  if (!text.suffix.empty()) name += "_" + std::string(text.suffix);
  const AnalysisFacts& f = entry.analysis;
  // A fixed count is numbered only above 1, so kiv.bark~ with 25 gives bark_k while kiv.virtfund
  // with 1 stays "virtfund". A new ColumnCount value that stands for several columns must be added
  // here, or its columns are listed without a number.
  const bool numbered =
      f.columns == ColumnCount::kBins || f.columns == ColumnCount::kPeakPairs ||
      f.columns == ColumnCount::kAttributeValue || f.columns == ColumnCount::kAttributeGaps ||
      f.columns == ColumnCount::kSourceWidth || (f.columns == ColumnCount::kFixed && f.count > 1);
  return numbered ? name + "_k" : name;
}

std::span<const ColumnText> frame_column_texts() { return kFrameColumnTexts; }

// Builds the full description of the table's columns: first the frame columns, then one group per
// object of the default chain, with the voicing group directly after the object fed with peak
// pairs. The strings are copies, so the result does not depend on the tables.
std::vector<ColumnGroup> column_reference() {
  // Passing no number keeps the descriptions general, with "k" in the text to match the "_k" that
  // column_pattern puts in the name.
  const auto column = [](std::string name, const ColumnText& t) {
    return ColumnGroup::Column{std::move(name), std::string(t.unit),
                               column_description(t, std::nullopt)};
  };
  // Group 0 exists from the start and has neither box nor place, because the frame columns come
  // from no object.
  std::vector<ColumnGroup> groups(1);
  for (const ColumnText& t : kFrameColumnTexts)
    groups[0].columns.push_back(column(std::string(t.suffix), t));
  for (const ClassEntry* c : default_chain()) {
    ColumnGroup g;
    g.box = c->name;
    // Shows the object as it would be typed in a box, for example "kiv.freqpeak~ @autolength 1",
    // so that the reader sees the settings the columns were computed with.
    if (!c->analysis.default_arguments.empty())
      g.box += " " + std::string(c->analysis.default_arguments);
    if (c->analysis.peaks_container) g.where = "in the peaks' container, --pitch-fft";
    // This assignment would replace the one above if an entry had both properties. At present they
    // are apart: kiv.freqpeak~ has the container of its own, kiv.energy~ the column per bin.
    if (c->analysis.columns == ColumnCount::kBins) g.where = "with --spectrum only";
    for (const ColumnText& t : c->analysis.column_texts)
      g.columns.push_back(column(column_pattern(*c, t), t));
    groups.push_back(std::move(g));
    // Only kiv.fund has this feed, so the voicing appears once. Giving the same feed to a second
    // object in the chain would repeat the group after it. The test reads "c" and not "g", whose
    // contents have just been moved away.
    if (c->analysis.feed == Feed::kPeakPairs) {
      ColumnGroup voicing;
      voicing.where = "the voicing of kiv.fund's pitch, from the peaks";
      for (const ColumnText& t : voicing_column_texts())
        voicing.columns.push_back(column(std::string(t.suffix), t));
      groups.push_back(std::move(voicing));
    }
  }
  return groups;
}

// "voiced" and "pitch_confidence" are complete column names and do not start with "fund_", so
// column_pattern must not be applied to them.
std::span<const ColumnText> voicing_column_texts() { return kVoicingColumnTexts; }

// Covers the columns that belong to no class entry, those of the frame and of the voicing. Names
// are compared whole, without the number stripping of column_text. Null means that the name must
// be sought among the classes.
const ColumnText* frame_column_text(std::string_view name) {
  // The spans keep the array lengths, which would be lost if the bare arrays stood in the braces.
  // The pointer returned goes to the static array and not to these temporary views, so it outlives
  // the loop.
  for (const auto& texts : {std::span<const ColumnText>(kFrameColumnTexts),
                            std::span<const ColumnText>(kVoicingColumnTexts)})
    for (const ColumnText& c : texts)
      if (c.suffix == name) return &c;
  return nullptr;
}

// Collects related names, the collection's own first and the host's after them. Three sources are
// used in turn: the entry's written list, the object it is fed by, and the objects it feeds. If
// none of them leads into the collection, neighbours in the table step in. The views refer to the
// tables' literals and stay valid.
std::vector<std::string_view> see_also(const ClassEntry& entry) {
  std::vector<std::string_view> ours, host;
  // Every name passes through here, so the result never holds the entry itself or a name twice,
  // and the first mention decides the place within its group.
  const auto add = [&](std::string_view name) {
    if (name == entry.name) return;
    auto& list = find_class(name) ? ours : host;
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  };
  for (std::string_view name : entry.see_also) add(name);
  if (!entry.analysis.source.empty()) add(entry.analysis.source);
  // Finds links in the reverse direction: for kiv.mel~ this meets kiv.dct, whose source it is. A
  // new consumer is thus linked from its source without any edit to the source's list.
  for (const ClassEntry& c : kClasses)
    if (c.analysis.source == entry.name) add(c.name);
  // Takes the nearest entry before and after this one with the same kind and output. For kiv.flux~
  // these are kiv.ampstats~ and kiv.spread~, for kiv.rolloff~ kiv.slope~ and kiv.decrease~. At
  // either end of such a run only one neighbour is added.
  if (ours.empty()) {
    const ClassEntry* before = nullptr;
    bool next = false;
    for (const ClassEntry& c : kClasses) {
      if (c.output != entry.output || c.kind != entry.kind) continue;
      // Must come before the name test: the flag is set while the loop stands on the entry itself,
      // so it takes effect only at the next matching one, and the search ends there.
      if (next) {
        add(c.name);
        break;
      }
      if (c.name == entry.name) {
        if (before) add(before->name);
        next = true;
      }
      // Updated last, so that at the entry itself "before" still points to the one ahead of it; it
      // is null when there is none.
      before = &c;
    }
  }
  // Host names go last whatever their position in the written lists, while each group keeps its
  // own order.
  ours.insert(ours.end(), host.begin(), host.end());
  return ours;
}

// Finds the text of an attribute by its exact name, without "@". Null means that the entry
// describes no such attribute, as for any name asked of kiv.energy~, whose attribute list is
// empty.
const PortText* attribute_text(const ClassEntry& entry, std::string_view name) {
  for (const PortText& a : entry.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace kiv::registry
