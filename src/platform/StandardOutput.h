#pragma once

// What a command prints on standard output counts only once it has reached it: a full disk, a
// closed or broken output must not pass for a listing or a verdict printed.
class StandardOutput {
  public:
    // Flushes standard output. When anything written to it was lost, prints one line on
    // standard error ("program: cannot write to standard output: reason") and returns 1 unless
    // status already tells a failure; otherwise returns status.
    static int finish(const char* program, int status);
};
