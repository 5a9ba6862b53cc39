// Replacing a file's whole content so that a reader, or a crash at any moment,
// sees either the old file or the new one, never a mix.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// Far above any settings file; a bigger one is taken for something else.
inline constexpr std::size_t kMaxReadableFileSize = std::size_t{1} << 20;

// The file's bytes; empty when it does not exist or cannot be read.
// `error` (optional) receives errno of a failure other than "does not exist".
// Only a regular file of at most kMaxReadableFileSize bytes is read: anything
// else (a folder, a FIFO, a device) cannot be read, without waiting (EISDIR,
// EINVAL or EFBIG).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error = nullptr);

// Writes `content` to a temporary file beside `path`, flushes it to disk,
// renames it over `path` and flushes the directory. An existing file's mode
// and owner are kept; a new file gets `newMode`. False, with nothing left
// behind, when any step fails.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t newMode);
