#include "platform/win32/feature_controls.h"

#include <string>

namespace zorvik::win32 {

namespace {

struct FeatureControl {
  INTERNETFEATURELIST feature;
};

constexpr FeatureControl kFeatureControls[] = {
#define ZFEATURE_CONTROL(name, value, reason) {name},
#include "platform/win32/feature_controls.def"
#undef ZFEATURE_CONTROL
};

// Each value written in the list is the one the header gives the name.
#define ZFEATURE_CONTROL(name, value, reason) static_assert(name == (value), #name);
#include "platform/win32/feature_controls.def"
#undef ZFEATURE_CONTROL

}  // namespace

int turnOnFeatureControls(SetFeatureEnabled setFeature) {
  if (!setFeature) return 0;
  int accepted = 0;
  for (const FeatureControl& control : kFeatureControls) {
    if (SUCCEEDED(setFeature(control.feature, SET_FEATURE_ON_PROCESS, TRUE))) ++accepted;
  }
  return accepted;
}

void turnOnFeatureControlsOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  // By its full path in the system folder: a urlmon.dll beside the program is the program's to
  // bind for its own command, and these settings belong to the one the browser control uses.
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::string path = std::string(folder, length) + "\\urlmon.dll";
  HMODULE urlmon = LoadLibraryA(path.c_str());
  if (!urlmon) return;
  const auto setFeature = reinterpret_cast<SetFeatureEnabled>(
      reinterpret_cast<void*>(GetProcAddress(urlmon, "CoInternetSetFeatureEnabled")));
  turnOnFeatureControls(setFeature);
}

}  // namespace zorvik::win32
