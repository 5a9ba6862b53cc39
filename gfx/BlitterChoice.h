// Which blitter implementations run on which kind of processor: the choice is
// made per processor class from figures measured with zumbly_bench_blitters,
// not by taking the widest instruction set the processor has.
#pragma once

#include "platform/ProcessorClass.h"

// The names of the implementations chosen for one class (RowLoops and SpanLoops names).
struct BlitterChoice {
  const char* rowLoops;   // opaque copies, and transparent copies of pictures without an index
  const char* spanLoops;  // transparent copies of indexed pictures; null: the row loops draw them too
};
BlitterChoice ChoiceFor(ProcessorClass c);
