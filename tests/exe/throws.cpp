// Built with exceptions, as Vardigo's code is not: its link map is the
// toolchain's own chain into the exception machinery, for the link check
// to name.
int main() { throw 1; }
