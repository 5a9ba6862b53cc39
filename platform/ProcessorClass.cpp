/*
 * Picks the processor class once per process and hands the same answer to every caller. The
 * processor's own class is the ceiling, and an environment variable may ask for that or a lower
 * one. A request that cannot be met falls back to the detected class and puts one line on stderr.
 */
#include "platform/ProcessorClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr ProcessorClass kClasses[] = {ProcessorClass::Portable, ProcessorClass::Sse2, ProcessorClass::Avx2,
                                       ProcessorClass::Avx512bw};
}  // namespace

ProcessorClass DetectedProcessorClass() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return ProcessorClass::Avx512bw;
  if (__builtin_cpu_supports("avx2")) return ProcessorClass::Avx2;
  return ProcessorClass::Sse2;
#else
  return ProcessorClass::Portable;
#endif
}

// With Sse2 detected, "avx2" matches a name but ranks higher, so the result is Sse2 with a
// complaint. The comparison is exact, so "AVX2" counts as an unknown name. An empty request is the
// same as none.
ProcessorClass RequestedProcessorClass(ProcessorClass detected, const char* request, std::string& complaint) {
  complaint.clear();
  if (!request || !*request) return detected;
  for (ProcessorClass c : kClasses) {
    if (std::strcmp(request, ProcessorClassName(c)) != 0) continue;
    // The classes are ordered: each runs everything the ones before it run.
    if (c <= detected) return c;
    complaint = std::string("ZUMBLY_PROCESSOR_CLASS=") + request + " is more than this processor runs; using " +
                ProcessorClassName(detected);
    return detected;
  }
  std::string names;
  for (ProcessorClass c : kClasses) names += std::string(names.empty() ? "" : ", ") + ProcessorClassName(c);
  complaint = std::string("ZUMBLY_PROCESSOR_CLASS=") + request + " names no processor class (" + names + "); using " +
              ProcessorClassName(detected);
  return detected;
}

// The static's initializer runs on the first call only, so later changes to the environment have
// no effect and the complaint is printed at most once.
ProcessorClass ThisProcessorClass() {
  static const ProcessorClass chosen = [] {
    std::string complaint;
    const ProcessorClass c =
        RequestedProcessorClass(DetectedProcessorClass(), std::getenv("ZUMBLY_PROCESSOR_CLASS"), complaint);
    if (!complaint.empty()) std::fprintf(stderr, "zumbly: %s\n", complaint.c_str());
    return c;
  }();
  return chosen;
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
