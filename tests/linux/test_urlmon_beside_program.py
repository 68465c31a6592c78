#!/usr/bin/env python3
"""A urlmon.dll placed beside the program is the one bound, as on Windows: a library that records
its calls gets the user-agent option with the 135 bytes of the mobile user agent (and, installing
nothing, leaves the page requests with WebKit's own user agent); a library without the export
ends the program with the "错误" report and exit code 255, before any page is requested.

Usage: test_urlmon_beside_program.py <zorvik binary> <folder for screenshots>
       <recording urlmon.dll> <urlmon.dll without the export>"""

import os
import shutil

import web_page
from harness import TEXTS, USER_AGENT, Session, Window, check, expect, main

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
        box = expect(lambda: session.search(name=title),
                     f"a \"{title}\" report appears", 20)[0]
        session.key(Window(session, box), "Return")
        code = program.exit_code(10)
        check(code == 255, f"dismissed, the report ends the program with 255 (got {code})")
        check(not session.proxy.requests(), f"no request was made {session.proxy.requests()}")


if __name__ == "__main__":
    main([("recording urlmon.dll", recording_library),
          ("urlmon.dll without the export", library_without_export)])
