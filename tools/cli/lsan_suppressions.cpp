// Built into the program only in the sanitizer build: the font and text
// libraries under the picture's cairo driver keep caches for the life of
// the process, which LeakSanitizer would report as leaks at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libcairo.so\n"
         "leak:libltdl.so\n";
}

// Those caches are expected: the list of suppressions used would only add
// lines to the program's stderr, which must hold its own messages alone.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
