/*
 * Checks how a processor class requested by name is settled against the detected one: the exact
 * name of an equal or lower class is taken, and otherwise the detected class stays and a complaint
 * explains why.
 */
#include "platform/ProcessorClass.h"

#include <gtest/gtest.h>

namespace {

using PC = ProcessorClass;

struct RequestCase {
  PC detected;
  // Null and empty both mean no request, which leaves the detected class without a complaint.
  const char* request;
  PC expected;
  bool complains;
};

TEST(ProcessorClassRequest, LowersToANamedClassButNeverRaisesOrGuesses) {
  const RequestCase cases[] = {
      {PC::Avx2, nullptr, PC::Avx2, false},
      {PC::Avx2, "", PC::Avx2, false},
      {PC::Avx2, "avx2", PC::Avx2, false},
      {PC::Avx2, "sse2", PC::Sse2, false},
      {PC::Avx2, "portable", PC::Portable, false},
      {PC::Avx512bw, "avx2", PC::Avx2, false},
      {PC::Sse2, "portable", PC::Portable, false},
      // More than the processor runs: its own class, said so.
      {PC::Avx2, "avx512bw", PC::Avx2, true},
      {PC::Portable, "sse2", PC::Portable, true},
      // Not a class's name as written: nothing is guessed.
      {PC::Avx2, "AVX2", PC::Avx2, true},
      {PC::Avx2, "sse", PC::Avx2, true},
      {PC::Avx2, "sse2 ", PC::Avx2, true},
      {PC::Avx512bw, "avx512", PC::Avx512bw, true},
  };
  for (const RequestCase& c : cases) {
    // Starts non-empty so that a quiet case passes only if the call clears the string.
    std::string complaint = "left over";
    EXPECT_EQ(RequestedProcessorClass(c.detected, c.request, complaint), c.expected)
        << ProcessorClassName(c.detected) << " asked for " << (c.request ? c.request : "(none)");
    EXPECT_EQ(!complaint.empty(), c.complains) << complaint;
    if (c.complains) {
      // The null request never gets here, since its row expects no complaint.
      EXPECT_NE(complaint.find(c.request), std::string::npos) << complaint;
      EXPECT_NE(complaint.find(std::string("using ") + ProcessorClassName(c.expected)), std::string::npos) << complaint;
    }
  }
  // A name no class has is answered with the names there are.
  std::string complaint;
  RequestedProcessorClass(PC::Avx2, "avx", complaint);
  EXPECT_NE(complaint.find("(portable, sse2, avx2, avx512bw)"), std::string::npos) << complaint;
}

}  // namespace
