#pragma once
// The Internet feature controls of feature_controls.def, turned on for this process only: no
// registry value is read or written. They must be on before the first WebBrowser control is made,
// since the control reads some of them when it starts.
#include <windows.h>
//
#include <urlmon.h>

namespace zorvik::win32 {

// urlmon.dll's CoInternetSetFeatureEnabled.
using SetFeatureEnabled = HRESULT(WINAPI*)(INTERNETFEATURELIST, DWORD, BOOL);

// Turns each listed control on for the process with `setFeature`, once each, in the list's order.
// A control the call refuses leaves the others to be turned on; with no call (an urlmon.dll
// older than the feature controls) nothing is done. Returns how many were accepted.
int turnOnFeatureControls(SetFeatureEnabled setFeature);

// The first call binds CoInternetSetFeatureEnabled from the system's urlmon.dll (never a file of
// that name beside the program) and turns the controls on; later calls do nothing. The library
// stays loaded for the rest of the process, which is where the settings live.
void turnOnFeatureControlsOnce();

}  // namespace zorvik::win32
