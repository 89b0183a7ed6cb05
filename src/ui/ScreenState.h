#pragma once

// The screen the frame loop is on, as App's button_state holds it. A menu button's code asks
// for the screen of the same number.
enum ScreenState {
    MenuState = 0,
    GameState = 1,
    SettingsState = 2,
    InstructionState = 3,
    AuthorState = 4,
    // The Exit button was chosen: the loop ends after this frame.
    LeavingState = 5
};
