// How the web views draw. Drawn through the graphics stack, a web view turns
// its whole window into one composited surface: every scroll step of the disc
// list beside the preview composites the full window again, which takes a
// frame's time and more where the stack renders in software (a remote or
// virtual display). The program's pages are documents that draw well without
// it, so the web views paint in software into the window like any widget and
// only what changed is sent to the screen. A choice of renderer made in the
// environment (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is kept.
#pragma once

// Called before the first web view is made.
void ChooseWebRendering();
