// Readable byte streams with a position: a file opened by name or one of the
// program's resources. Reads past the end return what there is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

class ByteStream {
 public:
  enum class Origin { Begin, Current };
  virtual ~ByteStream() = default;
  // Reads up to count bytes; returns how many were read.
  virtual std::size_t Read(void* dst, std::size_t count) = 0;
  virtual std::int64_t Tell() const = 0;
  // Moves the position; false when the target lies before the start.
  virtual bool Seek(std::int64_t offset, Origin origin) = 0;
};

class MemoryStream final : public ByteStream {
 public:
  explicit MemoryStream(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::size_t Read(void* dst, std::size_t count) override;
  std::int64_t Tell() const override { return m_pos; }
  bool Seek(std::int64_t offset, Origin origin) override;

 private:
  std::span<const std::uint8_t> m_bytes;
  std::int64_t m_pos = 0;
};

class FileStream final : public ByteStream {
 public:
  // Null when the file cannot be opened for reading.
  static std::unique_ptr<FileStream> Open(const std::string& path);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  std::size_t Read(void* dst, std::size_t count) override;
  std::int64_t Tell() const override;
  bool Seek(std::int64_t offset, Origin origin) override;

 private:
  explicit FileStream(std::FILE* file) : m_file(file) {}
  std::FILE* m_file;
};
