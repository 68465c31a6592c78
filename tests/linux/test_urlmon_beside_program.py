#!/usr/bin/env python3
"""A urlmon.dll placed beside the program is the one bound, as on Windows: a library that records
its calls gets the user-agent option with the 135 bytes of the mobile user agent (and, installing
nothing, leaves the page requests with WebKit's own user agent); a library without the export is
a fatal error: a modal dialog titled "错误" reports it before any page is requested, the program
waits for it, and ends with 255 (0xFFFFFFFF) once it is dismissed.

Usage: test_urlmon_beside_program.py <zorvik binary> <folder for screenshots>
       <recording urlmon.dll> <urlmon.dll without the export>"""

import os
import shutil
import time

import web_page
from harness import TEXTS, USER_AGENT, Session, Window, check, expect, main, wait_for

EXPECTED_CALL = (f"option=0x10000001 length={len(USER_AGENT)} reserved=0 "
                 f"text={USER_AGENT}")


def install(session, program, library):
    """The program and a urlmon.dll in a folder of their own."""
    folder = os.path.join(session.root, "program")
    os.makedirs(folder)
    shutil.copy2(program, os.path.join(folder, "zorvik"))
    shutil.copy2(library, os.path.join(folder, "urlmon.dll"))
    return os.path.join(folder, "zorvik")


def recording_library(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="urlmon-recording") as session:
        log = os.path.join(session.root, "urlmon-calls.log")
        program = session.start_program_at(install(session, args.binary, args.files[0]),
                                           extra_env={"ZORVIK_TEST_URLMON_LOG": log})
        first = session.proxy.wait_for(web_page.is_home_request, "a request for the home site", 20)
        calls = open(log).read().splitlines() if os.path.exists(log) else []
        check(calls == [EXPECTED_CALL], f"the placed urlmon.dll was called once, with the "
                                        f"mobile user agent ({calls})")
        check(first.agent != USER_AGENT.encode(),
              "the mobile user agent was not installed by the built-in module")
        check(program.alive(), "the client runs on")


def library_without_export(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="urlmon-no-export") as session:
        program = session.start_program_at(install(session, args.binary, args.files[1]))
        title = TEXTS["FatalTitle"]

        def report():
            found = session.search(name=title)
            return Window(session, found[0]) if found else None
        box = expect(report, f"a \"{title}\" box reports the fatal error", 20)
        check("_NET_WM_WINDOW_TYPE_DIALOG" in box.prop("_NET_WM_WINDOW_TYPE"), "it is a dialog")
        check("_NET_WM_STATE_MODAL" in box.prop("_NET_WM_STATE"), "it is modal")
        time.sleep(0.5)
        path, _ = session.screenshot("fatal_report")
        print("screenshot:", path, flush=True)
        check(program.alive(), "the program waits until the box is dismissed")
        session.key(box, "Return")
        code = program.exit_code(10)
        check(code == 255, f"dismissed, the report ends the program with 255 (got {code})")
        wait_for(lambda: report() is None, "the box to go", 5)
        check(not session.proxy.requests(), f"no request was made {session.proxy.requests()}")


if __name__ == "__main__":
    main([("recording urlmon.dll", recording_library),
          ("urlmon.dll without the export", library_without_export)])
