// Replacing a file's whole content so that a reader, or a crash at any moment,
// sees either the old file or the new one, never a mix.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// The file's bytes; empty when it does not exist or cannot be read.
// `error` (optional) receives errno of a failure other than "does not exist".
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error = nullptr);

// Writes `content` to a temporary file beside `path`, flushes it to disk,
// renames it over `path` and flushes the directory. An existing file's mode
// and owner are kept; a new file gets `newMode`. False, with nothing left
// behind, when any step fails.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t newMode);
