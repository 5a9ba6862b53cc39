// The four dialog templates of the program: configuration (2003), About
// (100), change password (103) and the password prompt (104).
#pragma once

#include <utility>
#include <vector>

#include "platform/DialogTemplate.h"

std::vector<std::pair<int, DialogTemplate>> ProgramDialogTemplates();
