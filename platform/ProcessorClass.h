// The kinds of processor that the fast loops are chosen for: each layer picks its
// implementations per class from figures measured on that class, not by taking the widest
// instruction set the processor has.
#pragma once

#include <string>

enum class ProcessorClass {
  Portable,  // no x86-64 vector unit the fast loops use
  Sse2,      // x86-64 without AVX2
  Avx2,      // AVX2 without AVX-512BW
  Avx512bw,
};

// The class whose loops every layer uses: the processor's own, or a lower one named by the
// environment variable ZUMBLY_PROCESSOR_CLASS (to measure the saver as a lesser processor
// runs it, or to step around a fault in one class's loops). Decided once, at the first call.
ProcessorClass ThisProcessorClass();

// What the processor itself runs.
ProcessorClass DetectedProcessorClass();

// The class a request names (a ProcessorClassName), no higher than `detected`: a higher one
// cannot run here. Without a request, or with one naming no class, `detected`; a request that
// is not taken as it stands leaves a line saying so in `complaint`.
ProcessorClass RequestedProcessorClass(ProcessorClass detected, const char* request, std::string& complaint);

const char* ProcessorClassName(ProcessorClass c);
