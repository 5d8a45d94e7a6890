// Built into the program only in the ThreadSanitizer build. The text
// library under the picture's cairo driver matches fonts on threads of its
// own and hands the results back under GLib's locks, which are made of
// atomics and futexes that ThreadSanitizer cannot see: every hand-over
// would be reported as a race in the font libraries. No data of ours goes
// through them.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so\n"
         "race:libpangoft2-1.0.so\n";
}

// The suppressions used would only add lines to the program's stderr, which
// must hold its own messages alone.
extern "C" const char* __tsan_default_options() { return "print_suppressions=0"; }
