// Numbers of the program's resources.
#pragma once

// The About box spells this number out as the text "#2", so change both together.
inline constexpr int kIconProgram = 2;
inline constexpr int kDialogAbout = 100;
inline constexpr int kCursorBlank = 102;
inline constexpr int kDialogChangePassword = 103;
inline constexpr int kDialogPassword = 104;
inline constexpr int kSoundWhistlingBurst = 112;
inline constexpr int kBitmapNightSky = 113;
inline constexpr int kSoundCracklingPop = 119;
inline constexpr int kBitmapBanner = 120;
inline constexpr int kBitmapStarDot = 121;
inline constexpr int kBitmapBurstFirst = 122;  // 30 frames, 122 to 151
inline constexpr int kBitmapGlimmetFirst = 152;  // 30 frames, 152 to 181
// Shared by both animations. A frame's number is first + index, so index 29 gives 151 and 181;
// with more frames the bursts would run into the glimmets at 152.
inline constexpr int kAnimationFrames = 30;
inline constexpr int kDialogConfigure = 2003;
inline constexpr int kVersionBlock = 1;

// The string table.
inline constexpr int kStringAppTitle = 57344;
inline constexpr int kStringParseInt = 61712;
inline constexpr int kStringParseIntRange = 61714;
inline constexpr int kStringParseStringSize = 61716;
