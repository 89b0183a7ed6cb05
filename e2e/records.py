"""The records the game keeps, read from a HOME and an XDG_DATA_HOME of the test's own."""

import configparser
import os
import tempfile


# The first and the last line of every file the game keeps: a file that begins with the first
# and lacks the last is cut short.
FIRST_LINE = '# Mirelock keeps this file whole: it ends in "# end".\n'
END_LINE = "# end\n"


def records_file(data_home):
    return os.path.join(data_home, "mirelock", "records.ini")


def read_records(data_home):
    """{(seed, mobs): {key: value}} of the worlds in the records file; none without a file."""
    parser = configparser.ConfigParser()
    if not os.path.exists(records_file(data_home)):
        return {}
    with open(records_file(data_home)) as ini:
        parser.read_string(ini.read())
    worlds = {}
    for section in parser.sections():
        if section.startswith("world "):
            _, seed, mobs = section.split()
            worlds[(int(seed), int(mobs))] = dict(parser[section])
    return worlds


class OwnFolders:
    """A HOME, an XDG_DATA_HOME and an XDG_STATE_HOME of the test's own."""

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory()
        self.home = os.path.join(self._dir.name, "home")
        self.data = os.path.join(self._dir.name, "data")
        self.state = os.path.join(self._dir.name, "state")
        os.makedirs(self.home)
        return self

    def __exit__(self, *exc):
        self._dir.cleanup()
        return False

    def env(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.update(HOME=self.home, XDG_DATA_HOME=self.data, XDG_STATE_HOME=self.state)
        return env
