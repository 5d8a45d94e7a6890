// A plug-in whose main registers no class.
#include "frame/frame.h"

KIV_EXPORT int main() { return 0; }
