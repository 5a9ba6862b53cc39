// The program's own resources: pictures, sounds, cursor, icon, version block,
// dialog templates and string table, all compiled into the executable.
#pragma once

// Registers every resource with the platform's resource registry
// (platform/Resources.h). Safe to call more than once.
void RegisterProgramResources();

// What the executable's module header carries on the original platform: the
// module name and the description under which the desktop settings list a
// screen saver ("SCRNSAVE : " followed by its name).
inline constexpr const char* kModuleName = "ANIMATE";
inline constexpr const char* kModuleDescription = "SCRNSAVE : Zumbly";
