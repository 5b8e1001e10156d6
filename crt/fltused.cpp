// _fltused: the compiler references it from every object that uses floating point, to pull in
// the floating-point support of Microsoft's runtime; ucrtbase needs nothing of the kind.
extern "C" int _fltused = 0;
