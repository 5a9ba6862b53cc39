// Temporary files that a writer killed between creating and renaming them
// leaves beside the file it was replacing.
#pragma once

#include <chrono>
#include <filesystem>

// Removes the temporaries of `target` that ReplaceFileAtomically names
// (".NAME." and six letters or digits), that belong to this user and that are
// older than `minAge`; no other file. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& target, std::chrono::seconds minAge);
