#pragma once

// Where the assistant window opens inside the main window's client area, kept in the settings
// (section Settings: BrowserState 0 normal, 1 minimised, 2 maximised; BrowserLeft, BrowserTop,
// BrowserWidth, BrowserHeight in twips), and whether it opens at start-up (User/IsOurHelp).
namespace services {

struct AssistantPlacement {
    int state = 0;
    double left = 0;  // twips
    double top = 0;
    double width = 11000;
    double height = 6500;
};

inline constexpr int kMinimisedState = 1;
inline constexpr int kMaximisedState = 2;

// The stored placement inside a client area of `clientWidth` by `clientHeight` twips: an edge
// outside it (less 400) goes to 0, a size over the area or under 400 becomes the area less 400.
// A minimised window opens normal; a value that is no number keeps the default.
AssistantPlacement LoadAssistantPlacement(double clientWidth, double clientHeight);
// Writes the state, and the rectangle unless the window is minimised.
void SaveAssistantPlacement(const AssistantPlacement& placement);

// The start-up choice; an absent one is stored as "1" (opens) first.
bool AssistantOpensAtStart();
void SetAssistantOpensAtStart(bool opens);

}  // namespace services
