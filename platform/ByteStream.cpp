/*
 * Reads bytes from memory or from a regular file behind one interface, each stream keeping a
 * position that Read advances and Seek sets.
 */
#include "platform/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

std::size_t MemoryStream::Read(void* dst, std::size_t count) {
  const auto size = static_cast<std::int64_t>(m_bytes.size());
  // Seek accepts positions past the end; without this test the subtraction below would go negative
  // and turn into a huge count.
  if (m_pos >= size) return 0;
  const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(size - m_pos));
  std::memcpy(dst, m_bytes.data() + m_pos, n);
  m_pos += static_cast<std::int64_t>(n);
  return n;
}

bool MemoryStream::Seek(std::int64_t offset, Origin origin) {
  const std::int64_t target = (origin == Origin::Begin ? 0 : m_pos) + offset;
  if (target < 0) return false;
  m_pos = target;
  return true;
}

std::unique_ptr<FileStream> FileStream::Open(const std::string& path) {
  struct stat st{};
  // Checked before opening, because fopen can succeed on a directory and would wait on a FIFO
  // without a writer.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  return std::unique_ptr<FileStream>(new FileStream(f));
}

FileStream::~FileStream() { std::fclose(m_file); }

std::size_t FileStream::Read(void* dst, std::size_t count) { return std::fread(dst, 1, count, m_file); }

std::int64_t FileStream::Tell() const { return ::ftello(m_file); }

bool FileStream::Seek(std::int64_t offset, Origin origin) {
  // Made absolute first, so a target before the start is refused with the position unchanged.
  const std::int64_t target = (origin == Origin::Begin ? 0 : Tell()) + offset;
  if (target < 0) return false;
  return ::fseeko(m_file, target, SEEK_SET) == 0;
}
