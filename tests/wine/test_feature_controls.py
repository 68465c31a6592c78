#!/usr/bin/env python3
"""Before its WebBrowser control exists, the Windows build turns on Internet Explorer's own
protections against an untrusted page for its process: every Internet feature control of the
build's list (src/platform/win32/feature_controls.def, read through the generated program values)
exactly once, with SET_FEATURE_ON_PROCESS and TRUE, and no other feature call.

The witness is Wine's own urlmon.dll: with WINEDEBUG=trace+urlmon it prints each call as it comes,
"trace:urlmon:CoInternetSetFeatureEnabled (5, 00000002, 1)". The same trace, in the order things
happened, places the control's creation (ole's CoCreateInstance of CLSID_WebBrowser) and the first
request (wininet's HttpSendRequestW), so the test reads from one stream that every call came
before both. Wine's control renders no page, so what the controls change on a live page cannot be
seen here; that the program asks for them, and when, can. The program still asks for the home
page with its user agent and ends with 0 on Esc.

Usage: test_feature_controls.py --arch ARCH --state DIR --exe zorvik.exe --probe web_probe.exe
                                --artifacts DIR"""
import re
import tempfile

import webtest
from build_values import FEATURE_CONTROLS
from webtest import winetest
from winetest import check

SET_FEATURE_ON_PROCESS = 0x2
CLSID_WEBBROWSER = "8856f961-340a-11d0-a96b-00c04fd705a2"
TRACE = "trace+urlmon,trace+ole,trace+wininet"

FEATURE_CALL = re.compile(r":trace:urlmon:CoInternetSetFeatureEnabled \((\d+), ([0-9a-fA-F]+), "
                          r"([0-9a-fA-F]+)\)")
CONTROL_MADE = re.compile(r":trace:ole:CoCreateInstance \{" + CLSID_WEBBROWSER + r"\}", re.I)
REQUEST_SENT = re.compile(r":trace:wininet:HttpSendRequestW ")


def first_line(lines, pattern):
    return next((number for number, line in enumerate(lines) if pattern.search(line)), None)


def feature_controls_on_before_the_control(case):
    expected = [(value, SET_FEATURE_ON_PROCESS, 1) for _, value in FEATURE_CONTROLS]
    names = {value: name for name, value in FEATURE_CONTROLS}
    with tempfile.TemporaryFile() as trace, webtest.web_server() as proxy, \
            winetest.Display() as display:
        program = winetest.Program(case.wine_env, display, case.exe, stderr=trace,
                                   extra_env={"http_proxy": proxy.url, "WINEDEBUG": TRACE})
        try:
            first = proxy.wait_for(lambda r: True, "the first request", timeout=60)
            check(first.agent == webtest.MOBILE_USER_AGENT,
                  "the first request carries the mobile user agent (%r)" % first.agent)
            webtest.close_with_escape(display)
            code = program.exit_code(timeout=30)
            check(code == 0, "Esc ends the program with 0 (got %s)" % code)
        finally:
            program.stop()
        trace.seek(0)
        lines = trace.read().decode("utf-8", "replace").splitlines()

    calls = [(number, tuple(int(field, 16 if i else 10) for i, field in
                            enumerate(match.groups())))
             for number, line in enumerate(lines) for match in [FEATURE_CALL.search(line)]
             if match]
    made = [call for _, call in calls]
    check(made == expected,
          "the feature calls are the build's %d controls, once each, for the process, on: %s"
          % (len(expected), ", ".join("%s(%d, %#x, %d)" % (names.get(f, "?"), f, flags, on)
                                      for f, flags, on in made) or "none"))
    control = first_line(lines, CONTROL_MADE)
    request = first_line(lines, REQUEST_SENT)
    check(control is not None, "the trace shows the browser control's creation")
    check(request is not None, "the trace shows the first request")
    last_call = calls[-1][0]
    check(last_call < control,
          "every feature call comes before the control is created (trace lines %d, %d)"
          % (last_call, control))
    check(last_call < request,
          "every feature call comes before the first request (trace lines %d, %d)"
          % (last_call, request))


if __name__ == "__main__":
    winetest.main([("feature controls on before the control",
                    feature_controls_on_before_the_control)])
