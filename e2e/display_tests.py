"""mirelock_display_tests, the drawing and game loop tests that need a real display, run in an
Xvfb screen; MIRELOCK_DISPLAY_TESTS names the binary."""

import os

from xserver import XServer


def display_tests_binary():
    path = os.environ.get("MIRELOCK_DISPLAY_TESTS")
    if not path:
        raise RuntimeError("set MIRELOCK_DISPLAY_TESTS to the mirelock_display_tests binary")
    return os.path.abspath(path)


def run_display_tests(test, width, height, gtest_filter, count, timeout):
    """Runs the display tests that gtest_filter picks in an Xvfb screen of the given size; the
    test fails unless all count of them pass."""
    with XServer(width, height) as server:
        result = server.run([display_tests_binary(), "--gtest_filter=" + gtest_filter],
                            timeout=timeout)
    print(result.stdout[-3000:])
    test.assertEqual(result.returncode, 0, result.stdout[-4000:] + result.stderr[-2000:])
    test.assertIn("[  PASSED  ] %d tests." % count, result.stdout)
