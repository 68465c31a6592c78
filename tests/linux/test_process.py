#!/usr/bin/env python3
"""Process services of the Linux client: the program's own directory becomes the current
directory also when that directory's name holds double-byte characters whose second byte in code
page 936 is the backslash byte. (The fatal report: test_urlmon_beside_program.py.)

usage: test_process.py ZORVIK_BINARY ARTIFACT_DIR"""

import os
import re
import shutil
import subprocess

from harness import Session, check, run_test

# "誠" is D5 5C in code page 936: its second byte is the backslash.
TRAIL_BACKSLASH_DIR = "程序誠目录"


def copy_program(binary, directory):
    os.makedirs(directory)
    target = os.path.join(directory, "zorvik")
    shutil.copy2(binary, target)
    return target


def a_shared_object_without_the_export(binary):
    """A real shared object the client links anyway (the C maths library)."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    return re.search(r"libm\.so\.6 => (\S+)", out).group(1)


def main(args):
    binary, artifacts = args[0], args[1]
    with Session(binary, (1024, 768), False, artifacts) as session:
        directory = os.path.join(session.root, TRAIL_BACKSLASH_DIR)
        program = session.start_program_at(copy_program(binary, directory))
        window = session.main_window(program)
        cwd = os.readlink(f"/proc/{program.process.pid}/cwd")
        check(cwd == directory, f"the current directory is the program's own ({cwd})")
        session.key(window, "Escape")
        check(program.exit_code(10) == 0, "Esc ends it with 0")


if __name__ == "__main__":
    run_test(main)
