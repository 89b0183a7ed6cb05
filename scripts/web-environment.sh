# What Debian's Emscripten needs here; sourced by the web build's scripts.
# Its compiler runs under Node.js and finds its modules in Debian's folder, whichever node is
# first on PATH. Its cache in /usr/share is frozen (read-only, prebuilt): the system libraries
# come from it as they are, and no port is ever fetched (EM_FROZEN_CACHE refuses to build one).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EM_FROZEN_CACHE=1
