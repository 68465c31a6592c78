#!/usr/bin/env python3
"""CTest fixture of the Wine tests of one architecture: `setup --arch ARCH --state DIR` makes a
fresh prefix (wineboot -i), the zh_CN.UTF-8 locale and the browser-capture script; `cleanup`
ends the prefix's wineserver. For i686 both exit with the skip code, the reason on its own line,
when the machine cannot run 32-bit Wine."""
import sys

import winetest

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in ("setup", "cleanup"):
        sys.exit("usage: wine_env.py setup|cleanup --arch ARCH --state DIR")
    action = sys.argv.pop(1)
    args = winetest.arguments()
    arch = winetest.Arch(args.arch)
    env = winetest.WineEnv(args.state, arch)
    if action == "setup":
        arch.skip_if_unavailable()
        env.setup()
    else:
        env.cleanup()
