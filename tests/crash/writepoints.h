// Write points for the crash tests. The crash driver defines the C library's file-changing
// calls itself (writepoints.cpp), so every such call the program makes, its own and those the
// C++ library makes for it, passes through a counter first. While armed, each call is one
// numbered write point, and the process can be ended by SIGKILL just before a chosen one takes
// effect: the files are then left exactly as a killed process or a crash leaves them. A chosen
// point can fail instead, with EIO, as a failing disk makes it.
#pragma once

extern "C" {
// Starts counting from zero; `killAt` > 0 ends the process just before that write point,
// `failAt` > 0 makes that one fail with EIO without taking effect.
void mtl_write_points_arm(long killAt, long failAt);
// Stops counting and returns how many write points were passed.
long mtl_write_points_disarm();
}
