#!/usr/bin/env python3
"""A urlmon.dll beside zorvik.exe is the library the program binds for its user-agent call.

Each case runs a copy of zorvik.exe in a temporary folder with a test urlmon.dll beside it:
  - one that records the call (recording_urlmon.c): it must receive 0x10000001, the 135 bytes of
    the mobile user agent (zero-terminated), 135 and 0, and the program runs on;
  - one without the UrlMkSetSessionOption export: the program must show the "错误" box with the
    binding message, and end with 255 once the box is dismissed;
  - (i686 only) one whose export is cdecl, so the four arguments stay on the stack after the
    call: the stack check must catch it, show the "错误" box with run-time error 6 and end with
    255. On x86_64 there is one calling convention and no such mismatch to catch.

Wine loads a DLL that it also ships as a builtin from its own copy, even when asked for by full
path, and the browser control has loaded the builtin urlmon.dll before the program binds its
command. "urlmon=n,b" in WINEDLLOVERRIDES gives Windows' behaviour back: a full path loads that
file, while the browser's own import still finds Wine's urlmon.dll in the system folder.

Usage: test_urlmon_binding.py --arch ARCH --state DIR --exe zorvik.exe --probe web_probe.exe
                              --artifacts DIR
(the test DLLs are looked for beside web_probe.exe, in recording_urlmon/, no_export_urlmon/ and
cdecl_urlmon/)"""
import os
import shutil
import tempfile

import webtest
from webtest import winetest
from winetest import TEXTS, check

LOAD_FROM_PATH = {"WINEDLLOVERRIDES": "urlmon=n,b"}
ERROR_TITLE = TEXTS["FatalTitle"]
LINE = "\r\n"


def fatal_report(message, code=0):
    """The fatal-error box's text: the header, an empty line, the code line and an empty line
    when the code is not 0, then the message line."""
    text = TEXTS["FatalHeader"] + LINE * 2
    if code:
        text += TEXTS["FatalCodeLabel"] + str(code) + LINE * 2
    return text + TEXTS["FatalMessageLabel"] + message + LINE


BIND_FAILED = fatal_report(TEXTS["BindFailedFormat"] % (TEXTS["UrlmonLibrary"],
                                                        TEXTS["UrlmonExport"]))
STACK_ERROR = fatal_report(TEXTS["StackError"], code=6)
RECORDED_CALL = ("option=0x10000001 length=%d reserved=0 terminated=1" %
                 len(webtest.MOBILE_USER_AGENT)).encode()


def test_dll(variant):
    return os.path.join(os.path.dirname(winetest.PROBE), variant, "urlmon.dll")


def program_beside(case, variant, folder):
    """Copies zorvik.exe and the test DLL `variant` into `folder`; returns the exe's path."""
    exe = os.path.join(folder, "zorvik.exe")
    shutil.copy(case.exe, exe)
    shutil.copy(test_dll(variant), os.path.join(folder, "urlmon.dll"))
    return exe


def unescape(text):
    return text.replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")


def dll_beside_program_receives_the_call(case):
    with tempfile.TemporaryDirectory() as folder, webtest.web_server() as proxy, \
            winetest.Display() as display:
        exe = program_beside(case, "recording_urlmon", folder)
        record = os.path.join(folder, "urlmon-call.txt")
        program = winetest.Program(case.wine_env, display, exe,
                                   extra_env=dict(LOAD_FROM_PATH, http_proxy=proxy.url))
        try:
            winetest.wait_for(lambda: os.path.isfile(record) and os.path.getsize(record) > 0,
                              "the test urlmon.dll to record its call", timeout=30)
            # The DLL writes in two steps; the main window shows only after the call has returned.
            winetest.wait_for(lambda: display.search(name=webtest.TITLE), "the main window")
            check_recorded_call(record)
            webtest.close_with_escape(display)
            code = program.exit_code()
            check(code == 0, "the program ends with 0 after Esc (got %s)" % code)
        finally:
            program.stop()


def check_recorded_call(record):
    with open(record, "rb") as f:
        header, _, text = f.read().partition(b"\n")
    check(header == RECORDED_CALL,
          "the call got 0x10000001, the length, 0 and a zero-terminated text (%s)" %
          header.decode())
    check(text == webtest.MOBILE_USER_AGENT,
          "the call got the %d bytes of the mobile user agent (%r)" % (len(text), text))


def fatal_report_ends_the_program(case, variant, expected, screenshot):
    """Runs the program with the test DLL `variant` beside it; the "错误" box must show
    `expected`, the main window must never show, and dismissing the box ends the program with
    255 before any request. Returns the folder's call record (None when the DLL recorded none)."""
    with tempfile.TemporaryDirectory() as folder, webtest.web_server() as proxy, \
            winetest.Display() as display:
        exe = program_beside(case, variant, folder)
        program = winetest.Program(case.wine_env, display, exe,
                                   extra_env=dict(LOAD_FROM_PATH, http_proxy=proxy.url))
        try:
            # The probe starts only once the program is up: a second Wine process started at the
            # same moment as the first one of a prefix could hang on start-up here.
            windows = winetest.wait_for(lambda: display.search(name=ERROR_TITLE),
                                        "a box titled %s on the display" % ERROR_TITLE, timeout=30)
            code, box = webtest.probe_values(program, "box", ERROR_TITLE, "5")
            check(code == 0, "the box titled %s is a message box of the program" % ERROR_TITLE)
            text = unescape(box["text"])
            check(text == expected, "its text is, exactly, %r (%r)" % (expected, text))
            display.screenshot(os.path.join(case.artifacts, screenshot))
            check(program.running(), "the program waits while the box is open")
            check(not display.search(name=webtest.TITLE), "the main window was never shown")
            display.send_keys(windows[0], "Return")
            code = program.exit_code()
            check(code == 255, "dismissing the box ends the program with 255 (got %s)" % code)
            check(not proxy.requests(), "no request left the program (%d)" % len(proxy.requests()))
            record = os.path.join(folder, "urlmon-call.txt")
            if os.path.isfile(record):
                check_recorded_call(record)
                return True
            return False
        finally:
            program.stop()


def dll_without_export_gives_the_fatal_report(case):
    fatal_report_ends_the_program(case, "no_export_urlmon", BIND_FAILED,
                                  "urlmon-without-export.png")


def wrong_calling_convention_gives_error_6(case):
    called = fatal_report_ends_the_program(case, "cdecl_urlmon", STACK_ERROR,
                                           "urlmon-wrong-calling-convention.png")
    check(called, "the report came after the call itself (the DLL recorded it)")


if __name__ == "__main__":
    winetest.main([
        ("a urlmon.dll beside the program receives the user-agent call",
         dll_beside_program_receives_the_call),
        ("a urlmon.dll without the export gives the fatal report",
         dll_without_export_gives_the_fatal_report),
        ("a urlmon.dll with the wrong calling convention gives run-time error 6",
         wrong_calling_convention_gives_error_6, {"i686"}),
    ])
