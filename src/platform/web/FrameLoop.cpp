#include "platform/FrameLoop.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The loop's two calls, for the browser's callback; they live as long as the page.
struct Frames {
    std::function<bool()> frame;
    std::function<int()> end;
};

void runOneFrame(void* argument) {
    Frames* frames = static_cast<Frames*>(argument);
    if (frames->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    // SDL's audio callback runs from the browser's audio events, even after the program has
    // let its sound go: the device is closed first.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const int status = frames->end();
    delete frames;
    // The page hears the status as from a program that has ended. The runtime itself stays:
    // the library's exit handlers would wait for SDL's audio callback, which only the
    // browser's idle time can run.
    EM_ASM(
        {
            if (Module.onExit)
                Module.onExit($0);
        },
        status);
}

// A hidden tab gets no animation frames: the game is told it lost the focus, as when another
// window takes it, so that a game waits paused instead of taking the time gone as one step.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        lost.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&lost);
    }
    return EM_FALSE;
}

} // namespace

int FrameLoop::run(const std::function<bool()>& frame, const std::function<int()>& end) {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // 0 frames a second: the browser's own rate (requestAnimationFrame); never returns.
    emscripten_set_main_loop_arg(runOneFrame, new Frames{frame, end}, 0, 1);
    return 0;
}

bool FrameLoop::framesWaitForTicks() {
    return false;
}
