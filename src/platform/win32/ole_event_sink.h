#pragma once
// The sink for the browser control's DWebBrowserEvents2. Only the two events whose answer the
// program may give are looked at: BeforeNavigate2 and NewWindow2 ask BrowserEvents whether to
// cancel. Every other event is acknowledged and ignored.
#include <ole2.h>
#include <windows.h>

#include "platform/browser_port.h"
#include "platform/win32/ole_object.h"

namespace zorvik::win32 {

class OleEventSink final : public OleObject<IDispatch> {
 public:
  // `events` is not owned and may be null (never cancel). The sink is created with one reference
  // (the adapter's); the connection point holds another while advised.
  explicit OleEventSink(BrowserEvents* events) : events_(events) {}

  // Stops asking BrowserEvents: an event that arrives late is answered with "do not cancel".
  void detach() { events_ = nullptr; }

  // IDispatch. No type information: the control calls Invoke with the event's dispatch id.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  ~OleEventSink() override = default;
  void* interfaceFor(REFIID iid) override;

  BrowserEvents* events_;
};

}  // namespace zorvik::win32
