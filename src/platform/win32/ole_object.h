#pragma once
// The IUnknown part of the program's hand-written OLE objects (the site, the frame and the event
// sink), written once: one reference count and the answer to QueryInterface from the object's
// table of the interfaces it offers. GUI thread only, as OLE calls them on it.
#include <ole2.h>
#include <windows.h>

#include <initializer_list>
#include <tuple>

namespace zorvik::win32 {

// One interface an object answers to, and the pointer it hands out for it.
struct OleInterface {
  const IID& iid;
  void* pointer;
};

template <typename... Interfaces>
class OleObject : public Interfaces... {
 public:
  OleObject(const OleObject&) = delete;
  OleObject& operator=(const OleObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) final {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The one IUnknown pointer of the object, the same for every query as COM's identity rule
    // wants: its first interface's.
    *object = IsEqualIID(iid, IID_IUnknown)
                  ? static_cast<IUnknown*>(
                        static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*>(this))
                  : interfaceFor(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() final { return ++references_; }
  STDMETHODIMP_(ULONG) Release() final {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Created with one reference, its creator's; deleted when the last one is released.
  OleObject() = default;
  virtual ~OleObject() = default;

  // The pointer to hand out for an interface the object offers besides IUnknown, or null; written
  // as `return offered(iid, {{IID_..., pointer}, ...});`, the object's table.
  virtual void* interfaceFor(REFIID iid) = 0;
  static void* offered(REFIID iid, std::initializer_list<OleInterface> table) {
    for (const OleInterface& entry : table) {
      if (IsEqualIID(iid, entry.iid)) return entry.pointer;
    }
    return nullptr;
  }

 private:
  ULONG references_ = 1;
};

}  // namespace zorvik::win32
