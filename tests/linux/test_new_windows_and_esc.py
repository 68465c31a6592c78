#!/usr/bin/env python3
"""The keyboard focus is in the page once the window is up: a key typed into the window reaches
the page's script. A target=_blank link and a window.open() both reach the default browser (a
fake one that records the address), while the view keeps its page and no window of its own
appears. Then Esc typed into the page ends the program with exit code 0.

Usage: test_new_windows_and_esc.py <zorvik binary> <folder for screenshots>"""

import web_page
from harness import HOME_SITE, TITLE, Session, check, expect, main
from web_server import path_of


def new_windows_and_esc(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="new-windows") as session:
        program = session.start_program()
        session.proxy.wait_for(web_page.requested("/after-alert"), "the page to load", 20)
        window = session.main_window(program, 15)
        x, y, _, _ = window.client_rect()
        page_x, page_y = x + 2, y + 3  # the view's place in the client area

        # No click yet: the focus got into the page when the window was activated.
        session.run("xdotool", "windowfocus", "--sync", window.wid, "key", "a")
        session.proxy.wait_for(lambda r: r.target.endswith("/key?k=a"),
                               "a key typed into the window to reach the page", 10)
        print("ok: a key typed into the window reaches the page", flush=True)

        for name, (top, bottom), url in (
                ("target=_blank link", web_page.BLANK_LINK_BAND, f"http://{HOME_SITE}/new-tab"),
                ("window.open()", web_page.OPEN_BUTTON_BAND, f"http://{HOME_SITE}/popup")):
            session.run("xdotool", "mousemove", "--sync", str(page_x + 200),
                        str(page_y + (top + bottom) // 2), "click", "1")
            expect(lambda: url in session.browser_urls(),
                   f"{name}: the default browser gets {url}", 10)

        # The view kept its page: it asked the server for neither address, and still shows it.
        opened_inside = [r for r in session.proxy.requests()
                         if path_of(r.target) in ("/new-tab", "/popup")]
        check(not opened_inside, f"the view itself loaded no new-window address {opened_inside}")
        check(session.browser_urls().count(f"http://{HOME_SITE}/new-tab") == 1,
              f"the link was handed over once ({session.browser_urls()})")
        others = [w for w in session.viewable_top_levels() if w != int(window.wid)]
        check(not others, f"no other top-level window is showing ({others})")
        check(window.title() == TITLE, f"the window keeps its title {TITLE!r}")

        # Esc with the keyboard focus inside the page (a click into it puts it there).
        session.run("xdotool", "mousemove", "--sync", str(page_x + 300), str(page_y + 450),
                    "click", "1")
        session.run("xdotool", "windowfocus", "--sync", window.wid, "key", "Escape")
        code = program.exit_code(10)
        check(code == 0, f"Esc in the page ends the program with 0 (got {code})")


if __name__ == "__main__":
    main([("new windows and Esc", new_windows_and_esc)])
