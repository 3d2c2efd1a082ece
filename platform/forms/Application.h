#pragma once

// The message pump of the calling thread, which belongs to the host. When either call meets
// WM_QUIT, it posts that again for the host's own loop and answers false.
struct TApplication {
    // Dispatches the pending messages.
    static bool ProcessMessages();

    // Waits for one message and dispatches it.
    static bool HandleMessage();
};

inline constexpr TApplication Application;
