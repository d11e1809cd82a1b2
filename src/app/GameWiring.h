#pragma once
// The one place that knows every layer: the controller's table of view requests, timer messages,
// platform answers, enter actions and frame functions is filled here with calls into the hall
// rules, the chapter logic and the battle, and the battle and the rules get their hooks into each
// other.

// Sets the wiring up: the controller (the one there is, and every one built later) gets its table
// and the battle's hooks into the hall rules; the story gets its hooks into the battle. Call it at
// start-up before the first message; calling it again does nothing more. The program's launch
// calls it, and so does every test fixture that runs the game's logic through the controller.
void wireGame();
