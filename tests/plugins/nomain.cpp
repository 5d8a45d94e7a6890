// A module that is not a plug-in: it has no main.
#include "frame/frame.h"

extern "C" KIV_EXPORT int kiv_not_main() { return 1; }
