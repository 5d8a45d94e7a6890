// A plug-in whose main registers no class.
__attribute__((visibility("default"))) int main() { return 0; }
