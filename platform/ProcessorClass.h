// The kinds of processor that the fast loops are chosen for: each layer picks its
// implementations per class from figures measured on that class, not by taking the widest
// instruction set the processor has.
#pragma once

enum class ProcessorClass {
  Portable,  // no x86-64 vector unit the fast loops use
  Sse2,      // x86-64 without AVX2
  Avx2,      // AVX2 without AVX-512BW
  Avx512bw,
};

ProcessorClass ThisProcessorClass();
const char* ProcessorClassName(ProcessorClass c);
