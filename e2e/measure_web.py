"""Frames a second of the web build in headless Chromium beside the desktop build's, the same
replay at the same size, in turn within one run: the page with --replay FILE --timedemo (its
report comes to the browser's console) and the desktop game with the same arguments in Xvfb.
Also the page's load to its first menu frame.

    /usr/bin/python3 e2e/measure_web.py --build build-web --desktop build/mirelock \\
        --replay tests/replays/won.replay --size 1280x720 --runs 3
"""

import argparse
import os
import subprocess
import time

from recognise import looks_like_menu
from web_session import WebSession


def web_timedemo(build, replay, width, height):
    with open(replay, "rb") as file:
        data = file.read()
    with WebSession(build, width, height) as page:
        page.open("?arg=--replay&arg=/tmp/timed.replay&arg=--timedemo&arg=--mute",
                  files={"/tmp/timed.replay": data})
        lines = []
        deadline = time.monotonic() + 600
        while time.monotonic() < deadline and not any(l.startswith("outcome") for l in lines):
            time.sleep(0.5)
            lines += page.console()
        return [l for l in lines if l.startswith("frames ") or l.startswith("outcome")]


def web_first_menu(build, width, height):
    with WebSession(build, width, height) as page:
        started = time.monotonic()
        page.open()
        page.wait_screen(looks_like_menu(width, height), timeout=60)
        return time.monotonic() - started


def desktop_timedemo(binary, replay, width, height):
    result = subprocess.run(
        ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24 -nolisten tcp" % (width, height), binary,
         "--windowed", "%dx%d" % (width, height), "--mute", "--replay", replay, "--timedemo"],
        capture_output=True, text=True, timeout=600)
    return result.stdout.splitlines()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-web")
    parser.add_argument("--desktop", default="build/mirelock")
    parser.add_argument("--replay", default="tests/replays/won.replay")
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    width, height = (int(n) for n in options.size.split("x"))
    replay = os.path.abspath(options.replay)
    for run in range(options.runs):
        print("run %d, web: %s" % (run, web_timedemo(options.build, replay, width, height)))
        print("run %d, desktop: %s" % (run, desktop_timedemo(options.desktop, replay, width,
                                                               height)))
        print("run %d, web page to the first menu frame: %.2f s" %
              (run, web_first_menu(options.build, width, height)), flush=True)


if __name__ == "__main__":
    main()
