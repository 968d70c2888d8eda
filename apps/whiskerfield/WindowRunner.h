#pragma once
#include <filesystem>

#include "whiskerfield/GameRunner.h"

// A picture of the game after some frames, instead of a window to play in.
struct ScreenshotOptions {
    std::filesystem::path file;
    int frames = 60;
};

// Runs the game in a desktop window until the window is closed or the game quits, printing the
// engine log like the headless run. Where no window can open (no display) it says so and runs
// headless instead. Returns the exit code.
int runWindowed(const GameOptions& options);

// Runs `shot.frames` frames of 1/60 s (with the scripted input, if any) in a window, or offscreen
// when there is no display, and writes the last frame to `shot.file` as a PNG. Returns the exit
// code: 0 written, 1 the scene or the window failed, 2 bad input.
int runScreenshot(const GameOptions& options, const ScreenshotOptions& shot);
