#pragma once
// PICTAVO_OMP(omp ...) is an OpenMP directive when the build has OpenMP, and nothing otherwise.
#ifdef _OPENMP
#include <omp.h>
#define PICTAVO_OMP(directive) _Pragma(#directive)
#else
#define PICTAVO_OMP(directive)
#endif
