#include "platform/ProcessorClass.h"

ProcessorClass ThisProcessorClass() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return ProcessorClass::Avx512bw;
  if (__builtin_cpu_supports("avx2")) return ProcessorClass::Avx2;
  return ProcessorClass::Sse2;
#else
  return ProcessorClass::Portable;
#endif
}

const char* ProcessorClassName(ProcessorClass c) {
  switch (c) {
    case ProcessorClass::Portable: return "portable";
    case ProcessorClass::Sse2: return "sse2";
    case ProcessorClass::Avx2: return "avx2";
    case ProcessorClass::Avx512bw: return "avx512bw";
  }
  return "?";
}
