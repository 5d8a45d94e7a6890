// kiv analyze in a program built without it (kiv.exe): the sound file
// reader, the transform and the plotting library are not built there.
#include "tools/cli/commands.h"
#include "tools/failure.h"

namespace kiv::tool::cli {

int run_analyze(const AnalyzeOptions&) {
  throw Failure(kUsage,
                "analyze is not part of kiv.exe (it needs FFTW, libsndfile and PLplot, which are "
                "not built for Windows here); frames, send and info are");
}

}  // namespace kiv::tool::cli
