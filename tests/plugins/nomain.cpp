// A module that is not a plug-in: it has no main.
extern "C" __attribute__((visibility("default"))) int kiv_not_main() { return 1; }
