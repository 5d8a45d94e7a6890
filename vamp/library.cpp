// The library's one entry point: a plug-in per signal class of the
// collection, then "kiv: pitch".
#include <vamp-sdk/PluginAdapter.h>

#include "vamp/pitch.h"
#include "vamp/signal_classes.h"

namespace {

using namespace kiv::vamp;
using namespace kiv::vamp::classes;

template <class G>
using Adapter = Vamp::PluginAdapter<SignalPlugin<G>>;

// In the order of the collection's index.
Adapter<Energy> energy;
Adapter<Ampstats> ampstats;
Adapter<Flux> flux;
Adapter<Centroid> centroid;
Adapter<Spread> spread;
Adapter<Skewness> skewness;
Adapter<Kurtosis> kurtosis;
Adapter<Slope> slope;
Adapter<Rolloff> rolloff;
Adapter<Decrease> decrease;
Adapter<Freqpeak> freqpeak;
Adapter<Mel> mel;
Adapter<Bark> bark;
Adapter<Flatness> flatness;
Vamp::PluginAdapter<PitchPlugin> pitch;

Vamp::PluginAdapterBase* const kPlugins[] = {&energy,   &ampstats, &flux,  &centroid, &spread,
                                             &skewness, &kurtosis, &slope, &rolloff,  &decrease,
                                             &freqpeak, &mel,      &bark,  &flatness, &pitch};

}  // namespace

extern "C" __attribute__((visibility("default"))) const VampPluginDescriptor*
vampGetPluginDescriptor(unsigned int version, unsigned int index) {
  if (version < 1 || index >= std::size(kPlugins)) return nullptr;
  return kPlugins[index]->getDescriptor();
}
