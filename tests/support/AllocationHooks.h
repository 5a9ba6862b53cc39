// The global allocation functions of a test binary that links these hooks: every
// request is counted, and requests from a given size on can be refused, so that
// tests can see what allocates and what happens when memory runs out. Only binaries
// of their own link them.
#pragma once

#include <cstddef>

namespace allocation_hooks {

// Requests made of operator new since the binary started.
long Count();

// Requests made while the object lives.
class Counter {
 public:
  Counter() : m_start(allocation_hooks::Count()) {}
  long Count() const { return allocation_hooks::Count() - m_start; }

 private:
  long m_start;
};

// Requests of `from` bytes or more fail with bad_alloc while the object lives.
class RefuseFrom {
 public:
  explicit RefuseFrom(std::size_t from);
  ~RefuseFrom();
  RefuseFrom(const RefuseFrom&) = delete;
  RefuseFrom& operator=(const RefuseFrom&) = delete;
};

}  // namespace allocation_hooks
