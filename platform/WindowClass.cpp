/*
 * Keeps the table of window classes, filled with the default and dialog classes when it is first
 * used. Explicit registration and made-up names share that table, and lookups hand out pointers
 * into it. Entries are not removed, which keeps those pointers usable for as long as the table
 * exists.
 */
#include "platform/WindowClass.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {

struct ClassTable {
  // Names stay put once handed out: AfxRegisterWndClass returns pointers into them.
  std::map<std::string, std::unique_ptr<std::pair<std::string, WndClassInfo>>> classes;
  ClassTable() {
    Add(kDefaultWndClass, WndClassInfo{CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr});
    Add(kDialogClass, WndClassInfo{});
  }
  // Replaces whatever the slot held and so frees the old name; callers must look the name up
  // first, as both functions below do.
  const std::string& Add(const std::string& name, const WndClassInfo& info) {
    auto& slot = classes[name];
    slot = std::make_unique<std::pair<std::string, WndClassInfo>>(name, info);
    return slot->first;
  }
};

ClassTable& Table() {
  static ClassTable table;
  return table;
}

bool Same(const WndClassInfo& a, const WndClassInfo& b) {
  return a.style == b.style && a.cursor == b.cursor && a.background == b.background && a.icon == b.icon;
}

}  // namespace

BOOL RegisterWndClass(const char* name, const WndClassInfo& info) {
  if (!name || !*name) return FALSE;
  auto& table = Table();
  auto it = table.classes.find(name);
  // Registering a class again with equal attributes succeeds and changes nothing.
  if (it != table.classes.end()) return Same(it->second->second, info) ? TRUE : FALSE;
  table.Add(name, info);
  return TRUE;
}

const WndClassInfo* FindWndClass(const std::string& name) {
  auto& classes = Table().classes;
  auto it = classes.find(name);
  return it == classes.end() ? nullptr : &it->second->second;
}

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  char name[96];
  // The name is built from the attributes themselves, so equal requests meet in the same entry:
  // style 3 gives a name starting with "Afx:3:".
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  const WndClassInfo info{classStyle, cursor, background, icon};
  auto& table = Table();
  auto it = table.classes.find(name);
  if (it != table.classes.end()) return it->second->first.c_str();
  return table.Add(name, info).c_str();
}
