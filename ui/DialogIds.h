// Control and timer ids of the program's dialogs.
#pragma once

namespace ids {
// Configuration dialog.
inline constexpr int kNumStarsEdit = 102;
inline constexpr int kSoundCheck = 106;
inline constexpr int kProtectCheck = 108;
inline constexpr int kSetPassword = 109;
inline constexpr int kAbout = 1004;
inline constexpr int kDelayEdit = 1029;
// Change-password dialog.
inline constexpr int kOldPasswordLabel = 100;
inline constexpr int kOldPasswordEdit = 104;
inline constexpr int kNewPasswordEdit = 105;
inline constexpr int kRetypePasswordEdit = 106;
// Password prompt.
inline constexpr int kPasswordEdit = 1001;
// The timer of the configuration dialog and of the prompt.
inline constexpr unsigned kDialogTimer = 1001;
}  // namespace ids
