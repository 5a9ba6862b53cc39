/*
 * Checks that a pointer array fills new slots with null and keeps its elements when it grows, and
 * that strings cut and compare by content.
 */
#include "platform/Afx.h"

#include <gtest/gtest.h>

TEST(AfxContainers, PtrArrayGrowsWithNullsAndKeepsElements) {
  CPtrArray a;
  int x = 0;
  a.SetSize(3);
  EXPECT_EQ(a.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], nullptr);
  a[1] = &x;
  a.SetSize(5);
  EXPECT_EQ(a.GetAt(1), &x);
  EXPECT_EQ(a[4], nullptr);
}

TEST(AfxContainers, StringLeftAndCompare) {
  CString s("0123456789AB");
  EXPECT_EQ(s.Left(9), "012345678");
  EXPECT_EQ(CString().GetLength(), 0);
  EXPECT_TRUE(CString("").IsEmpty());
}
