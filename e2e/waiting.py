"""Polling for the end-to-end tests: the game and its X server answer in their own time."""

import time


def wait_until(condition, timeout, interval=0.05):
    """Polls condition() until it returns something true; returns it, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)
