"""The program's own values that the integration tests expect, as the build made them: the texts
of src/services/texts.def with the configured home site, the main window's size and the Internet
feature controls the Windows build turns on (as (name, value) pairs), the tray menu's rows
(MENU_ROWS: entry, kind "command" or "separator", caption, command id, top to bottom) and the main
window's class name (WINDOW_CLASS), written by tests/tools/gen_program_values.py into the build
tree. CTest names the file in ZORVIK_PROGRAM_VALUES; run by hand, a script finds the linux preset's
copy. No test types one of these values again, so a build for another site
(-DZORVIK_HOME_SITE=...) expects that site."""
import importlib.util
import os
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
_DEFAULT = os.path.join(_HERE, "..", "..", "build", "linux", "tests", "program_values.py")


def _load():
    path = os.environ.get("ZORVIK_PROGRAM_VALUES") or _DEFAULT
    if not os.path.isfile(path):
        sys.exit("no generated program_values.py at %s: build the linux preset with tests on, "
                 "or name the file in ZORVIK_PROGRAM_VALUES" % path)
    found = importlib.util.spec_from_file_location("program_values", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


_PROGRAM = _load()
TEXTS = _PROGRAM.TEXTS
TITLE = TEXTS["MainWindowTitle"]
HOME_SITE = TEXTS["HomeSite"]
HOME_URL = TEXTS["HomeSiteUrl"]
USER_AGENT = TEXTS["MobileUserAgent"]
WIDTH, HEIGHT = _PROGRAM.WINDOW_SIZE
FEATURE_CONTROLS = _PROGRAM.FEATURE_CONTROLS
MENU_ROWS = _PROGRAM.MENU_ROWS
WINDOW_CLASS = _PROGRAM.WINDOW_CLASS


def menu_row(entry):
    """The tray menu's row named `entry` (its MainMenuEntry name, e.g. "ExitEntry")."""
    return next(row for row in MENU_ROWS if row["entry"] == entry)
