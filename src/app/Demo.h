#pragma once
// The headless demo: plays the game on the virtual clock, prints what happened and saves
// screenshots. Also the --events and --notifications listings.

#include <string>

class App;

int RunDemo(App& app, const std::string& outDir);
int PrintEvents(App& app);
int PrintNotifications(App& app);
