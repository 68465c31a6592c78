#!/usr/bin/env python3
"""The client's first request asks for the home site, and every request of the page (document,
stylesheet, script, image, fetch) carries exactly the mobile user agent. The page's alert() shows
no dialog (the script runs on past it and no other window appears), the window keeps its own
title while the page has another, and a screenshot shows the page in the window.

Usage: test_page_requests.py <zorvik binary> <folder for the screenshot>"""


import web_page
from harness import HOME_SITE, TITLE, USER_AGENT, Session, check, main
from web_server import path_of

EXPECTED_PATHS = ["/", "/style.css", "/app.js", "/picture.png", "/after-alert"]


def page_requests(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="page-requests") as session:
        program = session.start_program()
        first = session.proxy.wait_for(lambda r: True, "a request to reach the server", 20)
        check(web_page.is_home_request(first), f"the first request is for the home site ({first})")
        # The page's script fetches /after-alert only once alert() has returned.
        session.proxy.wait_for(web_page.requested("/after-alert"),
                               "the script to run past alert() (a dialog waiting?)", 15)

        requests = session.proxy.requests()
        seen = [path_of(r.target) for r in requests]
        for path in EXPECTED_PATHS:
            check(path in seen, f"{path} was requested")
        agent = USER_AGENT.encode()
        check(all(r.agent == agent for r in requests),
              f"all {len(requests)} requests carry the mobile user agent "
              f"{[r for r in requests if r.agent != agent]}")
        check(all(r.host == HOME_SITE for r in requests),
              f"all are for {HOME_SITE} {[r for r in requests if r.host != HOME_SITE]}")

        window = session.main_window(program, 15)
        title = window.title()
        check(title == TITLE, f"the window is titled {TITLE!r} (page title is "
                              f"{web_page.PAGE_TITLE!r}; window {title!r})")
        others = [w for w in session.viewable_top_levels() if w != int(window.wid)]
        check(not others, f"no other top-level window is showing ({others})")

        path, image = session.screenshot("linux_page")
        x, y, _, _ = window.client_rect()
        # The view starts at 2,3 in the client area: the link band first, page colour lower.
        for name, (point, colour) in {
                "page background": ((x + 2 + 300, y + 3 + 450), web_page.PAGE_RGB),
                "target=_blank link band": ((x + 2 + 300, y + 3 + 40), (255, 215, 0))}.items():
            got = image.pixel(*point)
            check(got == colour, f"screenshot {path}: {name} at {point} is {colour} ({got})")
        check(program.alive(), "the client is still running")


if __name__ == "__main__":
    main([("page requests", page_requests)])
