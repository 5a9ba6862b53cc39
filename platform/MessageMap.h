// Message maps: a table per class that routes a message (or a command id) to
// a member handler with the message's parameters cracked into typed
// arguments. A class's table names its base class's table; what no table
// handles goes to the default processing.
//
//   const MessageMapBase* CMainFrame::GetMessageMap() const {
//     using Map = MessageMap<CMainFrame>;
//     static const Map map(CFrameWnd::GetMessageMap(), {
//         Map::On<WM_TIMER>(&CMainFrame::OnTimer),
//         Map::Command(ID_APP_EXIT, &CMainFrame::OnAppExit),
//     });
//     return &map;
//   }
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/Afx.h"
#include "platform/WinUser.h"

class CCmdTarget;

class MessageMapBase {
 public:
  explicit MessageMapBase(const MessageMapBase* base) : m_base(base) {}
  virtual ~MessageMapBase() = default;
  MessageMapBase(const MessageMapBase&) = delete;
  MessageMapBase& operator=(const MessageMapBase&) = delete;

  // Runs the first handler for the message in this table or its bases; true when one ran.
  bool Dispatch(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
    for (const MessageMapBase* map = this; map; map = map->m_base) {
      if (map->DispatchHere(target, message, wParam, lParam, result)) return true;
    }
    return false;
  }
  const MessageMapBase* Base() const { return m_base; }

 protected:
  virtual bool DispatchHere(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) const = 0;

 private:
  const MessageMapBase* m_base;
};

// Objects that can take commands and messages through a message map.
class CCmdTarget : public CObject {
 public:
  // The table of the object's class; the root has none.
  virtual const MessageMapBase* GetMessageMap() const { return nullptr; }
  // Runs the handler of a command; TRUE when there was one.
  virtual BOOL OnCmdMsg(UINT id);
};

// How a message's parameters become a handler's arguments. Specialised per
// message in MessageCrackers.h; a message without one does not compile.
template <UINT Message>
struct Cracker;

template <class T>
class MessageMap final : public MessageMapBase {
 public:
  using Call = std::function<LRESULT(T&, WPARAM, LPARAM)>;
  struct Entry {
    UINT message = 0;
    bool command = false;
    UINT id = 0;
    Call call;
  };

  MessageMap(const MessageMapBase* base, std::initializer_list<Entry> entries)
      : MessageMapBase(base), m_entries(entries) {}

  // A window message with its standard handler signature (see MessageCrackers.h).
  template <UINT Message>
  static Entry On(typename Cracker<Message>::template Handler<T> handler) {
    return Entry{Message, false, 0, [handler](T& target, WPARAM w, LPARAM l) {
                   return Cracker<Message>::Call(target, handler, w, l);
                 }};
  }
  // A WM_COMMAND with the given id.
  static Entry Command(UINT id, void (T::*handler)()) {
    return Entry{WM_COMMAND, true, id, [handler](T& target, WPARAM, LPARAM) {
                   (target.*handler)();
                   return LRESULT{0};
                 }};
  }
  // Any message, with its raw parameters (the program's own messages).
  static Entry Message(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    return Entry{message, false, 0, [handler](T& target, WPARAM w, LPARAM l) { return (target.*handler)(w, l); }};
  }

 protected:
  bool DispatchHere(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) const override {
    for (const Entry& e : m_entries) {
      if (e.message != message) continue;
      if (e.command && e.id != LOWORD(static_cast<DWORD>(wParam))) continue;
      // The table is only ever consulted for objects of class T or derived from it.
      result = e.call(static_cast<T&>(target), wParam, lParam);
      return true;
    }
    return false;
  }

 private:
  std::vector<Entry> m_entries;
};

inline BOOL CCmdTarget::OnCmdMsg(UINT id) {
  const MessageMapBase* map = GetMessageMap();
  LRESULT ignored = 0;
  return map && map->Dispatch(*this, WM_COMMAND, id, 0, ignored) ? TRUE : FALSE;
}
