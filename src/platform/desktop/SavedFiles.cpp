/*
 * Does nothing: on the desktop, saved files need no further step.
 */
#include "platform/SavedFiles.h"

void SavedFiles::saved(const std::string&) {}
