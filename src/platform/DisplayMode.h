#pragma once

// How the game shows itself: a framed window, full screen, or a frameless window the size of
// the desktop (the default). The command line, the settings file and the window all speak of
// the mode in this one type.
enum class DisplayMode { Window = 0, FullScreen = 1, Desktop = 3 };
